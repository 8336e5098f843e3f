#pragma once

#include "core/engine/AwakeCheck.h"
#include "core/engine/Celebration.h"
#include "core/engine/EngineContext.h"
#include "core/engine/HardcoreCheck.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingAudio.h"
#include "core/engine/RingRequest.h"
#include "core/engine/SleepRecovery.h"
#include "core/engine/Snoozes.h"
#include "core/engine/UpcomingAlarm.h"

#include <memory>
#include <optional>

namespace quellora {

// The orchestrator of every ring: turns the scheduler's reports into rings,
// keeps the one current RingingSession, and hands each stretch of a ring's
// life to the part that owns it (its audio, its attention to the user, the
// snoozes, the celebration, the checks, sleep recovery, the time between
// rings). It owns the ring itself: start, sunrise, solve, snooze, give up,
// and the order in which held-back work runs. One instance, made by the
// composition root; everything runs on the main loop.
class AlarmController {
public:
    using Phase = RingingSession::Phase;
    using Trigger = RingingSession::Trigger;
    using Services = EngineServices;

    explicit AlarmController(Services services);
    ~AlarmController();
    AlarmController(const AlarmController&) = delete;
    AlarmController& operator=(const AlarmController&) = delete;

    // Services made after the controller, because they read it in turn.
    void setLidGuard(LidGuard* lidGuard) { m_context.late.lidGuard = lidGuard; }
    void setIdleGuard(IdleGuardControl* idleGuard) { m_context.late.idleGuard = idleGuard; }
    void setAppDelegate(AppDelegateHooks* appDelegate) { m_context.late.appDelegate = appDelegate; }

    // Emitted after session, nextFire or isSnoozePending changed.
    Signal<>& changed() { return m_context.changed; }

    const std::shared_ptr<RingingSession>& session() const { return m_context.session(); }
    std::optional<TimePoint> nextFire() const { return m_upcoming.nextFire(); }
    bool isSnoozePending() const { return m_snoozes.isPending(); }
    // A ring or check is on screen (not a preview, not a celebration), or
    // held back behind the flow on screen: neither may be lost to a quit.
    bool isRingingActive() const;
    AlarmScheduler& scheduler() { return m_context.scheduler; }
    std::optional<TimePoint> awakeHoldStart() const { return m_upcoming.awakeHoldStart(); }

    // Starts a ring (scheduler, snooze end, Idle Guard, a check's ring
    // again). While another flow is on screen the ring is held back and rings
    // when that flow ends; a preview simply ends first, and a sunrise of
    // another alarm gives way at once.
    void fire(const RingRequest& request);
    void preview(const Alarm& alarm);
    void skipNext(const Uuid& alarmId);
    void syncLaunchAgentSchedule() { m_upcoming.syncLaunchAgentSchedule(); }

    // Launch-time wiring: sleep and wake observers, the 2 s audio health watch.
    void installPowerObserversIfNeeded() { m_recovery.installPowerObservers(); }
    void startAudioHealthWatch() { m_recovery.startAudioHealthWatch(); }

private:
    // --- The ring (AlarmControllerRing.cpp) ---
    void onScheduledFire(const Alarm& alarm, TimePoint occurrence);
    void startRing(const RingRequest& request);
    void beginGentleWake(const Alarm& alarm);
    void giveWaySunrise();
    void ringFromSunrise(const std::shared_ptr<RingingSession>& session, Loudness loudness);
    std::shared_ptr<RingingSession> makeSession(const RingRequest& request, Phase phase, int difficulty);
    void stopRinging(const Uuid& alarmId);
    void solve(MissionOutcome outcome, const Alarm& alarm);
    void snooze(const Alarm& alarm);
    void giveUp();
    void followRing(const RingRequest& ring);

    // --- Held-back work, preview (AlarmController.cpp) ---
    void runHeldBack();
    void endPreview();

    EngineContext m_context;
    RingAudio m_audio;
    RingAttention m_attention;
    Snoozes m_snoozes;
    Celebration m_celebration;
    AwakeCheck m_awakeCheck;
    HardcoreCheck m_hardcoreCheck;
    SleepRecovery m_recovery;
    UpcomingAlarm m_upcoming;
    // A gentle wake that gave way to due work starts again at the next pass
    // once nothing is on screen.
    bool m_gentleWakeDeferred = false;
};

} // namespace quellora
