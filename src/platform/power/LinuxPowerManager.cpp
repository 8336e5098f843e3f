/*
 * Keeps two independent keep-awake holds, one for the time before an alarm and one for the ring
 * itself, and passes wake scheduling on to the hardware wakes. Releasing one hold leaves the other
 * as it was.
 */
#include "platform/power/LinuxPowerManager.h"

namespace quellora::platform {

LinuxPowerManager::LinuxPowerManager(QDBusConnection systemBus, QDBusConnection sessionBus, RetryDelays retryDelays)
    : m_preFire(KeepAwakeScope::Sleep, QStringLiteral("Quellora: alarm imminent"), systemBus, sessionBus, retryDelays)
    , m_ringing(KeepAwakeScope::SleepAndIdle, QStringLiteral("Quellora: alarm ringing"), systemBus, sessionBus,
                retryDelays)
    , m_wakes(sessionBus)
    , m_displayWake(sessionBus)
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
        m_displayWake.wake();
    // Runs on every call, even when the ring was held already, so a listener can be told true
    // several times in a row.
    if (onRingingHold)
        onRingingHold(true);
}

void LinuxPowerManager::releaseRingingHold()
{
    m_ringing.release();
    if (onRingingHold)
        onRingingHold(false);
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
