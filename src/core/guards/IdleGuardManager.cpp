/*
 * Decides from the system's idle time when to ring the chosen alarm and when to keep the computer
 * awake. An evaluation runs its checks in a fixed order, and the first that applies sets the state
 * and ends it. The watch start, the two waiting flags and the hold carry over between evaluations.
 * A trigger saves its time to the store, where later evaluations read it to end the cooldown.
 */
#include "core/guards/IdleGuardManager.h"

#include "core/guards/IdleGuardStore.h"
#include "core/ports/IdleGuardHold.h"
#include "core/ports/IdleTime.h"
#include "core/ports/SystemSleepEvents.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quellora {

namespace {

double secondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

TimePoint secondsBefore(TimePoint moment, double seconds)
{
    return moment - std::chrono::duration_cast<Millis>(std::chrono::duration<double>(seconds));
}

std::int64_t wholeSecondsUp(double seconds)
{
    return static_cast<std::int64_t>(std::ceil(seconds));
}

} // namespace

IdleGuardManager::IdleGuardManager(Services services, Engine engine)
    : m_services(std::move(services)), m_engine(std::move(engine))
{
}

IdleGuardManager::~IdleGuardManager()
{
    // Gives back a hold still taken, so the services, kept by reference, must outlive the manager.
    stop();
}

void IdleGuardManager::start()
{
    stop();
    m_timer = m_services.timers.repeating(
        tickInterval,
        [this, alive = m_lifetime.weak()] {
            if (!alive.expired())
                tick();
        },
        tickTolerance);
    m_wakeConnection = m_services.sleepEvents.didWake.connect([this, alive = m_lifetime.weak()] {
        if (alive.expired())
            return;
        // The time asleep does not count as idleness.
        m_watchStartedAt.reset();
        if (!m_isTicking)
            tick();
    });
    tick();
}

void IdleGuardManager::stop()
{
    m_timer.reset();
    m_wakeConnection.reset();
    dropHold();
}

void IdleGuardManager::tick()
{
    // An evaluation can lead, through the ring and the store, to code that
    // asks for another one; that request is skipped, never nested.
    if (m_isTicking)
        return;
    m_isTicking = true;
    // Clears the flag on every way out, an exception included; left set, it would block later
    // ticks.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_isTicking};
    evaluate();
}

void IdleGuardManager::evaluate()
{
    using Kind = IdleGuardState::Kind;
    const auto config = currentConfig();
    if (!config.isEnabled)
        return settle(Kind::off);

    const auto& alarms = m_services.store.alarms();
    const auto alarm = config.alarmID
        ? std::find_if(alarms.begin(), alarms.end(), [&](const Alarm& each) { return each.id == *config.alarmID; })
        : alarms.end();
    // A missing alarm ID and an ID not in the list both end here. Whether the alarm is enabled is
    // not checked.
    if (alarm == alarms.end())
        return settle(Kind::noAlarm);

    const auto now = m_services.clock.now();
    if (!config.isActive(now, m_services.calendar()))
        return settle(Kind::outsideWindow);

    // Unlike settle(), this keeps both waiting flags, so the cooldown and the wait for the user
    // survive the ring.
    if (m_engine.isRingActive()) {
        dropHold();
        m_watchStartedAt.reset();
        return setState(IdleGuardState::of(Kind::suspended));
    }

    // The watch start is kept, so stillness goes on counting. A fire 179 s away suspends the
    // guard, one exactly 180 s away does not.
    if (const auto next = m_engine.nextScheduledFire(now); next && *next - now < scheduledAlarmClearance) {
        dropHold();
        return setState(IdleGuardState::of(Kind::suspended));
    }

    const auto reportedIdle = m_services.idleTime.seconds();
    if (!reportedIdle)
        return settle(Kind::unavailable);
    const double idle = std::max(0.0, *reportedIdle);

    // At 30 s idle the guard still waits; at 29 s the user is back and the watch restarts, leaving
    // out earlier stillness.
    if (m_awaitingReturn) {
        if (idle >= static_cast<double>(returnIdleLimit.count())) {
            dropHold();
            return setState(IdleGuardState::of(Kind::away));
        }
        m_awaitingReturn = false;
        m_watchStartedAt = now;
    }

    const auto idleStart = secondsBefore(now, idle);
    if (m_awaitingReset) {
        if (!config.canRearm(now)) {
            updateHold(idle, config);
            const auto left = config.cooldownSecondsLeft(now).value_or(0.0);
            return setState(IdleGuardState::cooldown(wholeSecondsUp(left)));
        }
        m_awaitingReset = false;
        // Stillness during the cooldown counts, but not from before the ring. After a ring at
        // 10:00, a last touch at 9:30 starts the watch at 10:00, and one at 10:05 starts it at
        // 10:05.
        m_watchStartedAt = std::max(config.lastTriggeredAt.value_or(idleStart), idleStart);
    }

    // The lesser of watch age and idle time counts: a watch 20 s old with 900 s idle gives 20, one
    // 600 s old with 45 s idle gives 45.
    if (!m_watchStartedAt)
        m_watchStartedAt = now;
    // A watch start ahead of now (the clock was set back) counts as nothing yet.
    const double counted = std::min(std::max(0.0, secondsBetween(*m_watchStartedAt, now)), idle);
    if (config.idleReachesThreshold(counted))
        return trigger(*alarm, counted, now);

    updateHold(counted, config);
    const double limit = static_cast<double>(config.effectiveThresholdMinutes() * 60);
    // Idle is cut and the rest rounded up, so the two add up to the limit: 100.4 s of 1800 shows
    // 100 and 1700.
    setState(IdleGuardState::watching(static_cast<std::int64_t>(counted), wholeSecondsUp(limit - counted)));
}

void IdleGuardManager::trigger(const Alarm& guardAlarm, double countedSeconds, TimePoint now)
{
    // Copied first: saving the settings may replace the store's alarm list.
    const Alarm alarm = guardAlarm;
    // The flags and the hold change before the save and the ring, which run code outside this
    // class.
    m_awaitingReset = true;
    m_watchStartedAt.reset();
    dropHold();

    auto config = currentConfig();
    config.lastTriggeredAt = now;
    m_services.store.saveIdleGuard(config);

    setState(IdleGuardState::cooldown(IdleGuardConfig::rearmDelay.count()));

    // With a ring or snooze already up the ring is only recorded.
    if (m_engine.isRingActive())
        return;
    // Whole minutes, at least one: 59 s gives 1, 1799 s gives 29.
    const auto idleMinutes = std::max<std::int64_t>(1, static_cast<std::int64_t>(countedSeconds) / 60);
    m_engine.ring(RingRequest{
        .alarm = alarm,
        .snoozeCount = 0,
        .trigger = RingTrigger::idleGuard,
        .idleMinutes = static_cast<int>(idleMinutes),
        .isRecheck = false,
    });
}

void IdleGuardManager::settle(IdleGuardState::Kind kind)
{
    // Forgets a running cooldown and an unanswered ring too, so the next watch starts afresh. The
    // stored trigger time stays.
    dropHold();
    m_watchStartedAt.reset();
    m_awaitingReturn = false;
    m_awaitingReset = false;
    setState(IdleGuardState::of(kind));
}

void IdleGuardManager::setState(const IdleGuardState& state)
{
    if (state == m_state)
        return;
    // Stored before notifying, so a listener that reads state() gets the new one.
    m_state = state;
    stateChanged.notify();
}

void IdleGuardManager::dropHold()
{
    if (!m_holdingAwake)
        return;
    m_services.hold.release();
    m_holdingAwake = false;
}

void IdleGuardManager::updateHold(double idleSeconds, const IdleGuardConfig& config)
{
    if (config.keepAwakeWhileWatching && idleSeconds >= static_cast<double>(holdFromIdle.count())) {
        if (!m_holdingAwake) {
            m_services.hold.take();
            m_holdingAwake = true;
        }
        return;
    }
    dropHold();
}

IdleGuardConfig IdleGuardManager::currentConfig() const
{
    return m_services.store.settings().idleGuardConfig();
}

bool IdleGuardManager::isOn() const
{
    return currentConfig().isEnabled;
}

std::string IdleGuardManager::statusText() const
{
    return idleGuardStatusText(m_state, currentConfig(), m_services.store.settings().use24HourClock);
}

std::string IdleGuardManager::shortStatus() const
{
    return idleGuardShortStatus(m_state);
}

} // namespace quellora
