/*
 * Runs the check as a session of its own, with a tick each second that weighs the time since the
 * last activity against one limit and the time since the start against another. Input monitors
 * move the last activity forward, but a system idle time, where there is one, replaces their value
 * at each tick. A tick can end the check through fail(), which hands a new ring to endFlow(), or
 * through complete(). Both endings, and a fresh start, pass through cleanUp(), which empties the
 * state the ticks depend on.
 */
#include "core/engine/HardcoreCheck.h"

#include "core/engine/EngineContext.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/HardcoreCheckWindowController.h"
#include "core/ports/IdleTime.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/PowerManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quellora {

namespace {

using Phase = RingingSession::Phase;

constexpr Millis tickInterval{1000};

double secondsOf(Millis span)
{
    return std::chrono::duration<double>(span).count();
}

} // namespace

HardcoreCheck::HardcoreCheck(EngineContext& context) : m_context(context) {}

void HardcoreCheck::start(const RingRequest& ring)
{
    if (m_context.session()) {
        // A ring that fell due meanwhile is on screen: the check follows it
        // rather than being skipped.
        m_context.holdBack(HeldBackWork{.kind = HeldBackWork::Kind::hardcoreCheck, .request = ring});
        return;
    }
    const auto& services = m_context.services;
    m_context.startLidProtection();
    // Has to come before the fields below are set, since it resets them.
    cleanUp(Hud::dismiss);
    const auto now = services.clock.now();
    m_ring = ring;
    m_start = now;
    m_lastActivity = now;
    m_systemIdleBaseline = services.idleTime.seconds();
    services.power.preventSleepUntilAlarm();

    const Alarm& alarm = ring.alarm;
    auto session = m_context.makeSession(alarm, alarm.missionDifficulty, Phase::hardcoreCheck, {MissionType::tap},
                                         false, RingTrigger::scheduled);
    session->setHardcoreIdleRemainingSeconds(static_cast<int>(secondsOf(idleLimit)));
    m_context.setSession(session);
    services.hardcoreWindow.show(session);
    startActivityMonitors();
    m_tickTimer = services.timers.repeating(
        tickInterval, m_context.guardedFor(session, [this](RingingSession& current) { tick(current); }));
    // Runs once at once, so the session has its figures without waiting a second for the timer.
    tick(*session);
}

void HardcoreCheck::startActivityMonitors()
{
    // The handler only posts, and the activity is registered when the posted work runs. The
    // lifetime is tested at both moments because the engine may go in between.
    auto onInput = [this, alive = m_context.alive()] {
        if (alive.lock())
            m_context.services.timers.post(m_context.guarded([this] { registerActivity(); }));
    };
    auto& input = m_context.services.input;
    // A monitor that cannot be added is left out, and the check goes on with the remaining sources
    // of activity.
    if (auto global = input.addGlobalMonitor(CountedInput::anyActivity, onInput))
        m_activityMonitors.push_back(std::move(*global));
    if (auto local = input.addLocalMonitor(CountedInput::anyActivity, onInput))
        m_activityMonitors.push_back(std::move(*local));
}

void HardcoreCheck::registerActivity()
{
    const auto& session = m_context.session();
    // Posted input can arrive after the check has ended, when another session or none is current.
    if (session && session->phase() == Phase::hardcoreCheck)
        m_lastActivity = m_context.services.clock.now();
}

void HardcoreCheck::tick(RingingSession& session)
{
    if (session.phase() != Phase::hardcoreCheck || !m_start || !m_lastActivity)
        return;
    const auto now = m_context.services.clock.now();
    double idle = secondsOf(now - *m_lastActivity);
    if (const auto systemIdle = m_context.services.idleTime.seconds()) {
        // The baseline discounts idleness from before the check began. Once
        // the system idle time drops below it the user has moved, and from
        // then on every second of idleness counts.
        if (m_systemIdleBaseline && *systemIdle < *m_systemIdleBaseline)
            m_systemIdleBaseline.reset();
        // Suppose the check began at 40 s of system idleness. A reading of 55 counts as 15 s. A
        // reading of 3 lies below 40, so it drops the baseline and counts as 3 s; a later 62 then
        // counts in full and fails the check.
        idle = m_systemIdleBaseline ? *systemIdle - *m_systemIdleBaseline : *systemIdle;
        // Keeps the two sources in step: at 12.5 s idle the last activity is put 12,500 ms back,
        // and a later tick without a system reading goes on counting from there.
        m_lastActivity = now - Millis(static_cast<std::int64_t>(std::llround(idle * 1000.0)));
    }
    // Tested before the full duration, so a tick that finds both 60 s idle and 300 s elapsed fails
    // the check.
    if (idle >= secondsOf(idleLimit)) {
        fail();
        return;
    }
    const double elapsed = secondsOf(now - *m_start);
    session.setHardcoreElapsedSeconds(static_cast<int>(elapsed));
    session.setHardcoreProgress(std::min(elapsed / secondsOf(duration), 1.0));
    // Rounded up so that the count does not reach 0 while time is left: 59.2 s idle leaves 0.8 s
    // and shows 1.
    const double remaining = std::ceil(secondsOf(idleLimit) - idle);
    session.setHardcoreIdleRemainingSeconds(static_cast<int>(std::max(remaining, 0.0)));
    if (elapsed >= secondsOf(duration))
        complete();
}

void HardcoreCheck::fail()
{
    // Copied first because cleanUp() empties `m_ring`. The session's alarm stands in when no
    // request is kept.
    std::optional<RingRequest> ring = m_ring;
    if (!ring && m_context.session())
        ring = RingRequest{.alarm = m_context.session()->alarm()};
    cleanUp(Hud::dismiss);
    m_context.releasePreFireHold();
    if (!ring) {
        m_context.endFlow();
        return;
    }
    // The occurrence and the snooze count are not carried over. `isRecheck` lets the ring through
    // the held-back queue with the alarm given here, without a look at the store.
    m_context.endFlow(HeldBackWork{
        .kind = HeldBackWork::Kind::ring,
        .request = RingRequest{
            .alarm = ring->alarm, .trigger = ring->trigger, .idleMinutes = ring->idleMinutes, .isRecheck = true}});
}

void HardcoreCheck::complete()
{
    // The window stays up here because finish() is called on it below. The session is updated
    // before endFlow() clears it.
    cleanUp(Hud::keep);
    if (const auto& session = m_context.session()) {
        session->setHardcoreProgress(1.0);
        session->setHardcoreCompleted(true);
    }
    m_context.services.hardcoreWindow.finish();
    m_context.services.sounds.play(AppSound::up, 1.0f);
    m_context.releasePreFireHold();
    m_context.scheduler.rescan();
    m_context.endFlow();
    m_context.standDown();
    m_context.tickIdleGuardUnlessTicking();
}

void HardcoreCheck::cleanUp(Hud hud)
{
    m_tickTimer.reset();
    m_start.reset();
    m_lastActivity.reset();
    m_systemIdleBaseline.reset();
    m_ring.reset();
    m_activityMonitors.clear();
    if (hud == Hud::dismiss)
        m_context.services.hardcoreWindow.dismiss();
}

} // namespace quellora
