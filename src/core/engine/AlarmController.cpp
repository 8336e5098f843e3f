#include "core/engine/AlarmController.h"

#include "core/ports/AppDelegateHooks.h"
#include "core/ports/IdleGuardControl.h"
#include "core/ports/LidGuard.h"
#include "core/ports/RingingWindowController.h"

#include <algorithm>

namespace quellora {

AlarmController::AlarmController(Services services)
    : m_store(services.store)
    , m_clock(services.clock)
    , m_timers(services.timers)
    , m_calendar(std::move(services.calendar))
    , m_audio(services.audio)
    , m_volume(services.volume)
    , m_sounds(services.sounds)
    , m_jingle(services.jingle)
    , m_power(services.power)
    , m_idleTime(services.idleTime)
    , m_launchAgent(services.launchAgent)
    , m_ringingWC(services.ringingWindows)
    , m_hardcoreWC(services.hardcoreWindow)
    , m_weather(services.weather)
    , m_lidState(services.lidState)
    , m_input(services.input)
    , m_sleepEvents(services.sleepEvents)
    , m_scheduler([&store = m_store]() -> const std::vector<Alarm>& { return store.alarms(); }, m_clock, m_timers,
                  m_calendar)
{
    // The scheduler is a member: its callbacks cannot outlive the controller.
    m_scheduler.onGentleWake = [this](const Alarm& alarm) { beginGentleWake(alarm); };
    m_scheduler.onFire = [this](const Alarm& alarm, TimePoint occurrence) { onScheduledFire(alarm, occurrence); };
    m_scheduler.onUpcomingChanged = [this](std::optional<TimePoint> date) { handleUpcoming(date); };
    m_scheduler.onTick = [this] { refreshPreAlarmHold(); };
}

AlarmController::~AlarmController() = default;

bool AlarmController::isRingingActive() const
{
    // A ring held back behind the current flow is as good as ringing: it
    // must not be lost to a quit.
    if (!m_heldBack.empty())
        return true;
    return m_session && !m_session->isPreview() && m_session->phase() != Phase::celebration;
}

void AlarmController::setSession(std::shared_ptr<RingingSession> session)
{
    m_session = std::move(session);
    updateAudioHealthWatch();
    changed.notify();
}

void AlarmController::clearSession()
{
    if (!m_session)
        return;
    m_session.reset();
    updateAudioHealthWatch();
    changed.notify();
    afterFlowEnded();
}

// Runs once the operation that ended a flow has finished its own follow-ups
// (a re-ring, a post-ring check): rings that were held back behind the flow
// ring now, and the next alarm's wake and hold, left alone while the flow was
// up, are brought up to date.
void AlarmController::afterFlowEnded()
{
    if (m_flowEndPosted)
        return;
    m_flowEndPosted = true;
    m_timers.post(guarded([this] {
        m_flowEndPosted = false;
        while (!m_session && !m_heldBack.empty()) {
            HeldBack work = std::move(m_heldBack.front());
            m_heldBack.pop_front();
            runHeldBack(std::move(work));
        }
        if (!m_session && !m_awakeCheckPending && !isSnoozePending())
            handleUpcoming(m_nextFire);
    }));
}

void AlarmController::holdBack(HeldBack work)
{
    const bool alreadyHeld = std::any_of(m_heldBack.begin(), m_heldBack.end(), [&](const HeldBack& held) {
        return held.kind == work.kind && held.alarm.id == work.alarm.id && held.occurrence == work.occurrence &&
               held.snoozeCount == work.snoozeCount && held.recheck == work.recheck;
    });
    if (!alreadyHeld)
        m_heldBack.push_back(std::move(work));
}

bool AlarmController::runHeldBack(HeldBack work)
{
    switch (work.kind) {
    case HeldBack::Kind::fire:
        if (work.occurrence) {
            // A scheduled occurrence rings as the alarm now stands, unless it
            // was switched off, deleted or dealt with (skipped) meanwhile.
            const auto& alarms = m_store.alarms();
            const auto it = std::find_if(alarms.begin(), alarms.end(),
                                         [&](const Alarm& alarm) { return alarm.id == work.alarm.id; });
            if (it == alarms.end() || !it->isEnabled || AlarmScheduler::isHandled(*it, *work.occurrence))
                return false;
            const Alarm current = *it;
            fire(current, 0, Trigger::scheduled, 0, false);
        } else {
            fire(work.alarm, work.snoozeCount, work.trigger, work.idleMinutes, work.recheck);
        }
        break;
    case HeldBack::Kind::awakeCheck:
        m_checkTrigger = work.trigger;
        m_checkIdleMinutes = work.idleMinutes;
        presentAwakeCheck(work.alarm);
        break;
    case HeldBack::Kind::hardcoreCheck:
        m_checkTrigger = work.trigger;
        m_checkIdleMinutes = work.idleMinutes;
        startHardcoreCheck(work.alarm);
        break;
    }
    return m_session != nullptr;
}

bool AlarmController::isCurrent(const WeakSession& weak) const
{
    const auto session = weak.lock();
    return session && session == m_session;
}

TimerService::Callback AlarmController::guarded(std::function<void()> work)
{
    return [alive = m_lifetime.weak(), work = std::move(work)] {
        if (alive.lock())
            work();
    };
}

TimerService::Callback AlarmController::guardedFor(const std::shared_ptr<RingingSession>& session,
                                            std::function<void(RingingSession&)> work)
{
    return [this, alive = m_lifetime.weak(), weak = WeakSession(session), work = std::move(work)] {
        if (!alive.lock())
            return;
        // Keeps the session alive while the work ends it.
        const auto current = weak.lock();
        if (current && current == m_session)
            work(*current);
    };
}

int AlarmController::gardenStage() const
{
    return m_store.garden().stage();
}

bool AlarmController::gardenWilted() const
{
    const auto& garden = m_store.garden();
    return garden.currentStreak == 0 && garden.totalWakeUps > 0;
}

void AlarmController::showRingWindows(const std::shared_ptr<RingingSession>& session, bool immersive)
{
    m_ringingWC.show(session, settings().use24HourClock, gardenStage(), gardenWilted(), immersive);
}

void AlarmController::startLidProtection()
{
    if (m_lidGuard)
        m_lidGuard->startProtection();
}

void AlarmController::stopLidProtection()
{
    // A ring that started meanwhile (a held-back alarm, a rescan's fire) owns
    // the protection now.
    if (m_lidGuard && !m_session)
        m_lidGuard->stopAlarmProtection();
}

void AlarmController::hideToMenuBar()
{
    if (m_appDelegate && !m_session)
        m_appDelegate->hideToMenuBar();
}

void AlarmController::tickIdleGuardUnlessTicking()
{
    if (m_idleGuard && !m_idleGuard->isTicking())
        m_idleGuard->tick();
}

} // namespace quellora
