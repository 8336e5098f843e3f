#include "platform/power/LinuxPowerManager.h"

#include "platform/power/UserActivity.h"

namespace quellora::platform {

LinuxPowerManager::LinuxPowerManager(QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_sessionBus(sessionBus)
    , m_preFire(QStringLiteral("Quellora: alarm imminent"), systemBus, sessionBus)
    , m_ringing(QStringLiteral("Quellora: alarm ringing"), systemBus, sessionBus)
    , m_wakes(sessionBus)
{
}

void LinuxPowerManager::preventSleepUntilAlarm()
{
    m_preFire.take();
}

void LinuxPowerManager::releasePreFireHold()
{
    m_preFire.release();
}

void LinuxPowerManager::holdAwakeForRinging()
{
    // A ring that was already held keeps the display as the user left it.
    if (m_ringing.take())
        declareUserActivity(m_sessionBus);
}

void LinuxPowerManager::releaseRingingHold()
{
    m_ringing.release();
}

bool LinuxPowerManager::scheduleWake(TimePoint moment)
{
    return m_wakes.schedule(moment);
}

void LinuxPowerManager::cancelScheduledWakes()
{
    m_wakes.cancelAll();
}

} // namespace quellora::platform
