#pragma once

#include "core/model/Alarm.h"
#include "core/model/AlarmSound.h"
#include "core/ports/AlarmAudio.h"
#include "core/ports/Clock.h"
#include "core/ports/SystemVolume.h"
#include "core/ports/TimerService.h"

#include <memory>
#include <optional>
#include <vector>

namespace quellora {

class EngineContext;
class RingingSession;

// The volume guard undoes a lowering or muting by the user while it runs.
enum class VolumeGuard { off, on };

// The ring's sound and the system volume under it: makes the alarm outputs
// audible (remembering how they were), starts the sound with or without the
// volume guard, ramps a sunrise, and puts the outputs back afterwards.
class RingAudio {
public:
    static constexpr float gentleStartVolume = 0.04f;

    explicit RingAudio(EngineContext& context);

    // What every audible flow does before its sound: the lid guard's
    // protection, audible outputs and the ringing hold.
    void prepareRing();
    // What every audible flow does at its end: the sound stops, the outputs
    // go back to their levels and the holds are given back.
    void endRing();

    // Unmutes and raises the alarm outputs as the settings ask. The level
    // saved for an output is the one from before the first ring: a snooze's
    // return or a re-ring never saves an already raised level.
    void ensureAudible();
    void start(const AlarmSound& sound, Loudness loudness, float level, VolumeGuard guard);
    // Stops the sound, its ramp and its guard.
    void stop();
    void restoreSavedLevels();

    // Ramps from where `fromProgress` puts it between the gentle start and
    // `target` up to `target` over `duration`; the session's sunrise follows.
    void startRamp(const std::shared_ptr<RingingSession>& session, float target, Millis duration,
                   double fromProgress = 0.0);
    void stopRamp();
    // Plays the alarm's sunrise that leads up to `fireDate`, from the point
    // the clock has reached: a sunrise begun late or resumed after a sleep
    // is as far along as one begun on time.
    void startSunrise(const std::shared_ptr<RingingSession>& session, TimePoint fireDate);
    // The gentle-wake lead, at least a minute.
    static Millis sunriseLead(const Alarm& alarm);
    void fadeTo(float level, Millis duration);
    void setVolume(float level);
    bool isHealthy() const;

private:
    void startVolumeGuard();

    EngineContext& m_context;
    std::optional<std::vector<SavedVolume>> m_saved;
    Timer m_rampTimer;
    Timer m_guardTimer;
};

} // namespace quellora
