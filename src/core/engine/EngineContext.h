#pragma once

#include "core/engine/AlarmScheduler.h"
#include "core/engine/EngineServices.h"
#include "core/engine/FlowOwner.h"
#include "core/engine/HeldBackQueue.h"
#include "core/engine/RingingActions.h"
#include "core/engine/RingingSession.h"
#include "core/ports/RingingWindowController.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <functional>
#include <memory>
#include <optional>

namespace quellora {

struct Settings;

// What every part of the alarm engine shares: the services, the scheduler, the
// one current session, the work held back behind it, and the few steps every
// flow takes the same way (its windows, the lid guard, the holds it leaves).
// Timer callbacks go through guarded()/guardedFor(), so none acts after the
// engine is gone or for a session that is no longer current; the screen's
// reports come through the engine's actions, which check the same.
class EngineContext {
public:
    using WeakSession = std::weak_ptr<RingingSession>;

    // `actions` answers the screens of the sessions the engine makes;
    // `owner` what the parts ask of the engine as a whole.
    EngineContext(EngineServices services, std::shared_ptr<RingingActions> actions, FlowOwner& owner);
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    const EngineServices services;
    LateServices late;
    AlarmScheduler scheduler;
    HeldBackQueue heldBack;

    // After session, nextFire or isSnoozePending changed.
    Signal<> changed;
    // After a flow came on screen or left it, before `changed`.
    Signal<> sessionChanged;

    const Settings& settings() const;
    const std::shared_ptr<RingingSession>& session() const { return m_session; }
    // A new session whose screen reports to the engine; not yet on screen.
    std::shared_ptr<RingingSession> makeSession(const Alarm& alarm, MissionDifficulty difficulty,
                                                RingingSession::Phase phase, std::vector<MissionType> missions,
                                                bool isPreview, RingingSession::Trigger trigger) const;
    void setSession(std::shared_ptr<RingingSession> session);
    // Ends the flow on screen and decides at once what comes next: the work
    // held back behind it, in the order it fell due, then `next`, what the
    // ending flow hands over to (a ring again, its check), which fell due only
    // now. Give back holds before calling it: the next flow may take them.
    void endFlow(std::optional<HeldBackWork> next = std::nullopt);
    // Ends the flow on screen for a ring that takes its place at once; the
    // held-back work keeps waiting behind that ring.
    void clearSession();
    // Work that fell due while a flow is on screen waits for it to end.
    void holdBack(HeldBackWork work);
    // The alarm as it stands now, while it still has `occurrence` in
    // `calendar`: neither deleted, switched off, dealt with (skipped) nor
    // moved. An edit that leaves the occurrence alone keeps it.
    std::optional<Alarm> alarmWithOccurrence(const Uuid& alarmId, TimePoint occurrence, const Calendar& calendar) const;
    // The alarm a held-back ring rings as, or none when the user edited its
    // ring away meanwhile. A scheduled occurrence waits as in
    // alarmWithOccurrence, in the calendar it fell due in. A snooze's return
    // stands for an occurrence that rang already: it also stands while the
    // alarm's time and days are as they were when it was snoozed, whatever a
    // zone, a clock or a skip of the next occurrence did since. A ring for no due occurrence (the
    // Idle Guard's, a ring again after a check) rings as it was asked for.
    std::optional<Alarm> alarmForHeldBackRing(const HeldBackWork& work) const;
    bool isCurrent(const WeakSession& weak) const;
    bool isSnoozePending() const;
    bool isAwakeCheckPending() const;
    std::weak_ptr<void> alive() const { return m_lifetime.weak(); }
    TimerService::Callback guarded(std::function<void()> work) const;
    TimerService::Callback guardedFor(const std::shared_ptr<RingingSession>& session,
                                      std::function<void(RingingSession&)> work) const;

    void showRingWindows(const std::shared_ptr<RingingSession>& session, RingScreenLook::Mode mode);
    void startLidProtection();
    // A ring of another alarm, a pending snooze or a wake-up check still
    // needs the protection: only the last of them stops it.
    void stopLidProtection();
    // A ring's end gives back the keep-awake holds, except those a pending
    // snooze (both holds) or wake-up check (the pre-fire hold) stands on.
    void releaseRingHolds();
    void releaseRingingHold();
    void releasePreFireHold();
    // The tail of every flow that nothing follows: the lid guard stands down
    // and the window goes back to the menu bar.
    void standDown();
    void tickIdleGuardUnlessTicking();

private:
    void runHeldBack();

    const std::shared_ptr<RingingActions> m_actions;
    FlowOwner& m_owner;
    std::shared_ptr<RingingSession> m_session;
    // Held-back work that ends its own flow at once must not start a second
    // run inside the first.
    bool m_runningHeldBack = false;
    // Last member: callbacks check it before touching anything above.
    Lifetime m_lifetime;
};

} // namespace quellora
