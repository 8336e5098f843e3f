/*
 * Holds the one current session and decides when the next flow may begin: ending a session, or
 * holding back work while none is on screen, asks the owner to serve the queue. Listeners hear
 * `sessionChanged`, then `changed`, once the session pointer has its new value. Timer callbacks
 * are wrapped so that they first test a lifetime token and, where they belong to a session, that
 * it is still the current one. Giving up holds and lid protection depends on what the owner
 * reports as pending, so a caller has to settle its follow-ups first.
 */
#include "core/engine/EngineContext.h"

#include "core/engine/EngineStore.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/IdleGuardControl.h"
#include "core/ports/LidGuard.h"
#include "core/ports/PowerManager.h"

#include <algorithm>

namespace quellora {

// The scheduler is built from `services`, which therefore has to stay declared before it. Its
// lambdas hold a reference to the store, so the alarms and the revision are read afresh at each
// call.
EngineContext::EngineContext(EngineServices engineServices, std::shared_ptr<RingingActions> actions, FlowOwner& owner)
    : services(std::move(engineServices))
    , scheduler([&store = services.store]() -> const std::vector<Alarm>& { return store.alarms(); },
                [&store = services.store] { return store.scheduleRevision(); }, services.clock, services.timers,
                services.calendar)
    , m_actions(std::move(actions))
    , m_owner(owner)
{
}

std::shared_ptr<RingingSession> EngineContext::makeSession(const Alarm& alarm, MissionDifficulty difficulty,
                                                           RingingSession::Phase phase,
                                                           std::vector<MissionType> missions, bool isPreview,
                                                           RingingSession::Trigger trigger) const
{
    return std::make_shared<RingingSession>(alarm, difficulty, phase, std::move(missions), isPreview, trigger,
                                            services.sounds, m_actions);
}

const Settings& EngineContext::settings() const
{
    return services.store.settings();
}

void EngineContext::setSession(std::shared_ptr<RingingSession> session)
{
    m_session = std::move(session);
    sessionChanged.notify();
    changed.notify();
}

void EngineContext::clearSession()
{
    // Without a session nothing changes, so the listeners are not told.
    if (!m_session)
        return;
    m_session.reset();
    sessionChanged.notify();
    changed.notify();
}

void EngineContext::endFlow(std::optional<HeldBackWork> next)
{
    // The session goes first because runHeldBack() does nothing while one is set. `next` is added
    // after that, so it queues behind work that was already waiting.
    clearSession();
    if (next)
        heldBack.add(std::move(*next));
    runHeldBack();
}

void EngineContext::holdBack(HeldBackWork work)
{
    // Fixes the calendar at the moment the occurrence fell due, so a change of zone during the
    // wait does not make the alarm look moved. A calendar already set is kept.
    if (work.request.occurrence && !work.request.dueIn)
        work.request.dueIn = services.calendar();
    heldBack.add(std::move(work));
    if (!m_session)
        runHeldBack();
}

namespace {

// The stored alarm while it may still ring for `occurrence`: it exists, is
// switched on and the occurrence was not dealt with.
const Alarm* unansweredAlarm(const std::vector<Alarm>& alarms, const Uuid& alarmId, TimePoint occurrence)
{
    const auto it = std::find_if(alarms.begin(), alarms.end(), [&](const Alarm& alarm) { return alarm.id == alarmId; });
    if (it == alarms.end() || !it->isEnabled || AlarmScheduler::isHandled(*it, occurrence))
        return nullptr;
    return &*it;
}

// A skip is of the next occurrence, not of one that already rang.
bool sameSchedule(const Alarm& a, const Alarm& b)
{
    return a.hour == b.hour && a.minute == b.minute && a.repeatDays == b.repeatDays;
}

} // namespace

std::optional<Alarm> EngineContext::alarmWithOccurrence(const Uuid& alarmId, TimePoint occurrence,
                                                        const Calendar& calendar) const
{
    const Alarm* alarm = unansweredAlarm(services.store.alarms(), alarmId, occurrence);
    // Searches from just before the occurrence. For one at 07:00:00.000 the search starts at
    // 06:59:59.999: an alarm still set to 07:00 finds it again, while one moved to 07:30 gives
    // another time and no match. An empty result is no match either.
    if (!alarm || alarm->nextFireDate(occurrence - Millis(1), calendar) != occurrence)
        return std::nullopt;
    return *alarm;
}

std::optional<Alarm> EngineContext::alarmForHeldBackRing(const HeldBackWork& work) const
{
    const RingRequest& request = work.request;
    // These rings are not looked up in the store: the request's own copy of the alarm is used,
    // even if the stored one was edited or deleted.
    if (!request.occurrence || request.isRecheck)
        return request.alarm;
    // A snooze's return takes this strict test first as well; the looser comparison of time and
    // days below is only its second chance.
    if (auto current =
            alarmWithOccurrence(request.alarm.id, *request.occurrence, request.dueIn.value_or(services.calendar())))
        return current;
    if (!request.isSnoozeReturn())
        return std::nullopt;
    const Alarm* alarm = unansweredAlarm(services.store.alarms(), request.alarm.id, *request.occurrence);
    if (!alarm || !sameSchedule(*alarm, request.alarm))
        return std::nullopt;
    // The stored alarm is returned, not the request's copy, so edits to anything but its time and
    // days take effect in this ring.
    return *alarm;
}

void EngineContext::runHeldBack()
{
    // A nested call, from a flow that ends during the owner's run, returns here and leaves the
    // queue to the run already under way.
    if (m_runningHeldBack || m_session)
        return;
    m_runningHeldBack = true;
    m_owner.runHeldBack();
    m_runningHeldBack = false;
}

bool EngineContext::isSnoozePending() const
{
    return m_owner.isSnoozePending();
}

bool EngineContext::isAwakeCheckPending() const
{
    return m_owner.isAwakeCheckPending();
}

bool EngineContext::isCurrent(const WeakSession& weak) const
{
    const auto session = weak.lock();
    // The null test matters: an expired session and an absent current one would otherwise compare
    // equal.
    return session && session == m_session;
}

TimerService::Callback EngineContext::guarded(std::function<void()> work) const
{
    return [alive = m_lifetime.weak(), work = std::move(work)] {
        if (alive.lock())
            work();
    };
}

TimerService::Callback EngineContext::guardedFor(const std::shared_ptr<RingingSession>& session,
                                                 std::function<void(RingingSession&)> work) const
{
    return [this, alive = m_lifetime.weak(), weak = WeakSession(session), work = std::move(work)] {
        if (!alive.lock())
            return;
        // Keeps the session alive while the work ends it.
        const auto current = weak.lock();
        // Being alive is not enough. A session that something else still holds, but that another
        // has replaced, gets no callback.
        if (current && current == m_session)
            work(*current);
    };
}

void EngineContext::showRingWindows(const std::shared_ptr<RingingSession>& session, RingScreenLook::Mode mode)
{
    services.ringingWindows.show(session, RingScreenLook{.use24Hour = settings().use24HourClock,
                                                         .gardenStage = services.store.garden().stage(),
                                                         .gardenWilted = services.store.garden().isWilted(),
                                                         .sunriseEnabled = settings().sunriseEnabled,
                                                         .mode = mode});
}

void EngineContext::startLidProtection()
{
    if (late.lidGuard)
        late.lidGuard->startProtection();
}

void EngineContext::stopLidProtection()
{
    // A session still set keeps the protection on, so a flow has to be ended before this call can
    // stop it.
    if (!late.lidGuard || m_session || isSnoozePending() ||
        isAwakeCheckPending())
        return;
    late.lidGuard->stopAlarmProtection();
}

void EngineContext::releaseRingHolds()
{
    // Neither release looks at the current session. Called after a new flow has begun, they could
    // take away the hold that flow relies on.
    releaseRingingHold();
    releasePreFireHold();
}

void EngineContext::releaseRingingHold()
{
    if (!isSnoozePending())
        services.power.releaseRingingHold();
}

void EngineContext::releasePreFireHold()
{
    if (!isSnoozePending() && !isAwakeCheckPending())
        services.power.releasePreFireHold();
}

void EngineContext::standDown()
{
    stopLidProtection();
    // Ending a flow may have brought held-back work on screen at once; the window then stays for
    // it.
    if (late.appDelegate && !m_session)
        late.appDelegate->hideToMenuBar();
}

void EngineContext::tickIdleGuardUnlessTicking()
{
    // When a flow ends inside the guard's own tick, no second tick is started within the first.
    if (late.idleGuard && !late.idleGuard->isTicking())
        late.idleGuard->tick();
}

} // namespace quellora
