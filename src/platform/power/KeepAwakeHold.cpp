#include "platform/power/KeepAwakeHold.h"

namespace quellora::platform {

KeepAwakeHold::KeepAwakeHold(KeepAwakeScope scope, const QString& reason, QDBusConnection systemBus,
                             QDBusConnection sessionBus, RetryDelays retryDelays)
    : m_logind(scope, reason, std::move(systemBus), retryDelays)
    , m_desktop(scope, reason, std::move(sessionBus), retryDelays)
{
}

bool KeepAwakeHold::take()
{
    // Each part that is already held, asked for or waiting to ask again
    // stays as it is.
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
