#pragma once

#include "core/engine/AwakeCheck.h"
#include "core/engine/Celebration.h"
#include "core/engine/EngineContext.h"
#include "core/engine/HardcoreCheck.h"
#include "core/engine/NextRing.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingAudio.h"
#include "core/engine/RingFlow.h"
#include "core/engine/RingPreview.h"
#include "core/engine/RingRequest.h"
#include "core/engine/SessionActions.h"
#include "core/engine/SleepRecovery.h"
#include "core/engine/Snoozes.h"
#include "core/engine/UpcomingAlarm.h"

#include <memory>
#include <optional>

namespace quellora {

// The alarm engine as the rest of the program sees it. It owns the parts a
// ring's life passes through (the ring itself, its audio, its attention to
// the user, the snoozes, the celebration, the checks, sleep recovery, the
// time between rings), wires them to the scheduler and to each other, and
// decides the order in which work held back behind a flow runs. One instance,
// made by the composition root; everything runs on the main loop.
//
// One flow is on screen at a time. A ring that falls due takes the screen
// from a sunrise of another alarm and from an awake check; behind any other
// flow it is held back and rings once that flow ends. An awake check that
// gave way is answered when the ring that took its place is solved (the
// user is up: the checked alarm does not ring again); when that ring is
// snoozed or given up, the check asks again once its screen is over, with
// the time it had left.
class AlarmController final : private FlowOwner {
public:
    using Services = EngineServices;

    explicit AlarmController(Services services);
    ~AlarmController() override;
    AlarmController(const AlarmController&) = delete;
    AlarmController& operator=(const AlarmController&) = delete;

    // Services made after the controller, because they read it in turn.
    void setLidGuard(LidGuard* lidGuard) { m_context.late.lidGuard = lidGuard; }
    void setIdleGuard(IdleGuardControl* idleGuard) { m_context.late.idleGuard = idleGuard; }
    void setAppDelegate(AppDelegateHooks* appDelegate) { m_context.late.appDelegate = appDelegate; }

    // Emitted after session, nextFire or isSnoozePending changed.
    Signal<>& changed() { return m_context.changed; }

    // The flow on screen, to read: only the engine changes it.
    std::shared_ptr<const RingingSession> session() const { return m_context.session(); }
    // Where the screens of the engine's sessions report.
    RingingActions& actions() { return *m_actions; }
    std::optional<TimePoint> nextFire() const { return m_upcoming.nextFire(); }
    // When the first enabled alarm fires from `from` on.
    std::optional<TimePoint> nextFire(TimePoint from) const;
    // The ring to name as the next one from `from` on: a waiting snooze's
    // return when it comes first. What every screen shows as the next alarm.
    std::optional<NextRing> nextRing(TimePoint from) const;
    bool isSnoozePending() const override { return m_snoozes.isPending(); }
    // A ring or check is on screen (not a preview, not a celebration), or
    // held back behind the flow on screen: neither may be lost to a quit.
    bool isRingingActive() const;
    AlarmScheduler& scheduler() { return m_context.scheduler; }
    const AlarmScheduler& scheduler() const { return m_context.scheduler; }
    std::optional<TimePoint> awakeHoldStart() const { return m_upcoming.awakeHoldStart(); }

    // Brings back the snoozes kept from the last run, then starts the
    // scheduler's passes.
    void start();
    // Starts a ring (scheduler, snooze end, Idle Guard, a check's ring again).
    void fire(const RingRequest& request) { m_ring.fire(request); }
    void preview(const Alarm& alarm) { m_preview.start(alarm); }
    void skipNext(const Uuid& alarmId);
    void syncLaunchAgentSchedule() { m_upcoming.syncLaunchAgentSchedule(); }
    // Brings the wake, the hold and the launch agent up to the settings now;
    // a change stored through the store reaches here by itself.
    void settingsChanged() { m_upcoming.settingsChanged(); }

    // Launch-time wiring: sleep and wake observers, the 2 s audio health watch.
    void installPowerObserversIfNeeded() { m_recovery.installPowerObservers(); }
    void startAudioHealthWatch() { m_recovery.startAudioHealthWatch(); }

private:
    bool isAwakeCheckPending() const override { return m_awakeCheck.isPending(); }
    void runHeldBack() override;
    void storeChanged(bool schedule, bool settings);
    void followStore();
    void dropEditedHeldBackReturns();

    // First: the context hands it to every session it makes. It answers
    // through the parts below, which it may reach only once they are built.
    const std::shared_ptr<SessionActions> m_actions;
    EngineContext m_context;
    RingAudio m_audio;
    RingAttention m_attention;
    Snoozes m_snoozes;
    Celebration m_celebration;
    AwakeCheck m_awakeCheck;
    HardcoreCheck m_hardcoreCheck;
    RingPreview m_preview;
    RingFlow m_ring;
    SleepRecovery m_recovery;
    UpcomingAlarm m_upcoming;
    // The store's changes of one event-loop turn, followed once at its end.
    bool m_followUpPosted = false;
    bool m_scheduleDirty = false;
    bool m_settingsDirty = false;
    Connection m_scheduleConnection;
    Connection m_settingsConnection;
};

} // namespace quellora
