#include "core/missions/TapMission.h"

#include "core/ports/TimerService.h"

namespace quellora {

TapMission::TapMission(TimerService& timers, Report onComplete) : m_timers(timers), m_onComplete(std::move(onComplete))
{
}

void TapMission::press()
{
    m_pressed = true;
    if (!m_onComplete)
        return;
    // Deliberately not owned by the mission: the report must outlive it.
    m_timers.scheduleOnce(reportDelay, Millis(0), [report = m_onComplete] { report(MissionOutcome{0}); });
}

} // namespace quellora
