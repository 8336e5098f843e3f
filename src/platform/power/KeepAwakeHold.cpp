#include "platform/power/KeepAwakeHold.h"

namespace quellora::platform {

KeepAwakeHold::KeepAwakeHold(const QString& reason, QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_logind(reason, std::move(systemBus)), m_desktop(reason, std::move(sessionBus))
{
}

bool KeepAwakeHold::take()
{
    // Each part that is already held or asked for stays as it is; one that
    // was refused last time is asked again.
    m_logind.take();
    m_desktop.take();
    const bool wasHeld = m_held;
    m_held = true;
    return !wasHeld;
}

void KeepAwakeHold::release()
{
    m_held = false;
    m_logind.release();
    m_desktop.release();
}

} // namespace quellora::platform
