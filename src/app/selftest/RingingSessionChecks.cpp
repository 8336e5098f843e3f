/*
 * Checks that repeated reports of a solved mission count once, using a session with two missions
 * and a muted sound bank. The two checks share the session and the solved count, so they must run
 * in this order.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "app/selftest/QuietSoundBank.h"

#include "core/engine/RingingSession.h"
#include "core/model/Settings.h"
#include "core/sound/SoundBank.h"
#include "platform/time/QtTime.h"

#include <memory>

namespace quellora::app::selftest {

void ringingSessionChecks(const Check& check)
{
    platform::QtTimerService timers;
    SilentEffectOutput output;
    SoundBank sounds(output, timers, [] { return Settings(); });
    sounds.setMuted(true);

    std::unique_ptr<RingingSession> session;
    int solved = 0;
    check("a double click doesn't skip the next mission", holds([&] {
              // No screen shows it: nothing reports but this check.
              session =
                  std::make_unique<RingingSession>(Alarm(), 1, RingingSession::Phase::ringing,
                                                   std::vector<MissionType>{MissionType::math, MissionType::typing},
                                                   false, RingingSession::Trigger::scheduled, sounds, nullptr);
              // The first report moves the session from index 0 to 1; the second still names index
              // 0 and must change nothing.
              for (int report = 0; report < 2; ++report)
                  solved += session->missionStepSolved(MissionOutcome{0}, 0) ? 1 : 0;
              return session->missionIndex() == 1 && solved == 0;
          }));
    check("the last mission solves the ring exactly once", holds([&] {
              if (!session)
                  return false;
              // Starts from the zero left above: only one of the two reports for index 1 may
              // return true.
              for (int report = 0; report < 2; ++report)
                  solved += session->missionStepSolved(MissionOutcome{0}, 1) ? 1 : 0;
              return solved == 1;
          }));
}

} // namespace quellora::app::selftest
