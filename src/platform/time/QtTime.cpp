/*
 * Reads the wall clock, and runs callbacks on the Qt main loop from kernel timers on the boot
 * clock. Both schedule calls end in arm, which stores an entry under a fresh id and ties its
 * descriptor to fire; fire takes the expiration, re-arms or drops the entry, and runs the callback
 * last. Timers with a tolerance get their instants from m_plan, so m_plan and m_timers must change
 * together. Nothing here locks, so everything except post belongs on the service's own thread.
 */
#include "platform/time/QtTime.h"

#include "core/util/Log.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace quellora::platform {

TimePoint SystemClock::now() const
{
    return std::chrono::time_point_cast<Millis>(std::chrono::system_clock::now());
}

namespace {

using BootInstant = TimerInstant;

// 1500 ms becomes 1 s and 500000000 ns. The span must not be negative, since the kernel refuses
// negative fields; the schedule functions clamp their input for this.
timespec toTimespec(Millis span)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(span.count() / 1000);
    ts.tv_nsec = static_cast<long>((span.count() % 1000) * 1000000);
    return ts;
}

// A boot-time timerfd armed for `delay` (then every `interval` when repeating);
// -1 when the kernel refuses.
int armBootTimer(Millis delay, Millis interval, bool repeating)
{
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return -1;
    itimerspec spec{};
    spec.it_value = toTimespec(delay);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1; // zero would disarm it
    if (repeating)
        spec.it_interval = toTimespec(interval);
    if (timerfd_settime(fd, 0, &spec, nullptr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

BootInstant bootNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Takes an instant on the boot clock, not a delay: 12.25 s becomes 12 s and 250000000 ns. An
// instant already past expires at once. The interval stays zero, so the timer expires once, and
// the new setting replaces any earlier one together with its unread expirations.
bool armAt(int fd, BootInstant at)
{
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(at).count());
    spec.it_value.tv_nsec = static_cast<long>((at % std::chrono::seconds(1)).count());
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1; // zero would disarm it
    return timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr) == 0;
}

} // namespace

// One timer and what it owns. After arm, either m_fd and m_notifier are set or, with m_fd at -1,
// m_fallback is.
class QtTimerService::Entry {
public:
    Entry(int fd, bool repeating, Callback callback) : m_fd(fd), m_repeating(repeating), m_callback(std::move(callback)) {}
    ~Entry()
    {
        // The notifier goes before the descriptor is closed, so the loop never watches a closed or
        // reused number.
        delete m_notifier;
        delete m_fallback;
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Timers with a tolerance are armed for one instant at a time, chosen by
    // the wakeup plan, and armed again after each firing when they repeat.
    bool coalesces() const { return m_tolerance > Millis(0) && m_fd >= 0; }

    int m_fd;
    bool m_repeating;
    Callback m_callback;
    Millis m_interval{0};
    Millis m_tolerance{0};
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_fallback = nullptr;
};

QtTimerService::QtTimerService(QObject* parent) : QObject(parent) {}

QtTimerService::~QtTimerService() = default;

void QtTimerService::post(Callback task)
{
    // Queued even when called on the main thread, so the task runs after the caller has returned
    // to the loop. Tasks still waiting when the service is destroyed are dropped.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

std::uint64_t QtTimerService::scheduleOnce(Millis delay, Millis tolerance, Callback callback)
{
    return arm(delay < Millis(0) ? Millis(0) : delay, Millis(0), tolerance, false, std::move(callback));
}

std::uint64_t QtTimerService::scheduleRepeating(Millis interval, Millis tolerance, Callback callback)
{
    // A zero interval would leave the kernel timer without a repeat, and it would fire just once.
    const auto step = interval < Millis(1) ? Millis(1) : interval;
    return arm(step, step, tolerance, true, std::move(callback));
}

std::uint64_t QtTimerService::arm(Millis delay, Millis interval, Millis tolerance, bool repeating, Callback callback)
{
    const auto id = m_nextId++;
    // Taken before the descriptor is made, so the time spent on setup does not push the due time
    // back.
    const auto due = bootNow() + delay;
    const bool coalesces = tolerance > Millis(0);
    // With a tolerance the timer starts unarmed: place sets its instant once the entry is in
    // m_timers, where place looks it up.
    const int fd = coalesces ? timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC)
                             : armBootTimer(delay, interval, repeating);
    auto entry = std::make_unique<Entry>(fd, repeating, std::move(callback));
    entry->m_interval = interval;
    entry->m_tolerance = tolerance;
    // Asked now because the entry is moved into m_timers below. It is false when the timerfd
    // failed, so a fallback timer ignores its tolerance and never enters the plan.
    const bool planned = entry->coalesces();
    if (fd >= 0) {
        entry->m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        // The id is captured rather than the entry, so a signal arriving after a cancel finds
        // nothing in fire.
        connect(entry->m_notifier, &QSocketNotifier::activated, this, [this, id] { fire(id); });
    } else {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log::failure("failed to create a suspend-aware timer", std::strerror(errno));
        }
        entry->m_fallback = new QTimer;
        entry->m_fallback->setSingleShot(!repeating);
        entry->m_fallback->setTimerType(Qt::PreciseTimer);
        entry->m_fallback->setInterval(repeating ? interval : delay);
        connect(entry->m_fallback, &QTimer::timeout, this, [this, id] { fire(id); });
        entry->m_fallback->start();
    }
    m_timers.emplace(id, std::move(entry));
    if (planned)
        place(id, due);
    return id;
}

void QtTimerService::fire(std::uint64_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    Entry& entry = *it->second;
    if (entry.m_fd >= 0) {
        // Expirations missed while the loop was busy (or the computer slept)
        // collapse into one call, as a late QTimer would.
        std::uint64_t expirations = 0;
        // The read also clears the expiration; without it the descriptor would stay readable and
        // the notifier would fire again and again. It fails without blocking when the timer was
        // re-armed after becoming readable, and the new instant then brings its own call.
        if (::read(entry.m_fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
            return;
    }
    // The callback may cancel this very timer or arm others: run a copy, and
    // forget a one-shot timer before calling it.
    Callback run = entry.m_callback;
    if (!entry.m_repeating) {
        cancel(id);
    } else if (entry.coalesces()) {
        // Counts from the previous due time, not from this late firing: due at 10 s with a 5 s
        // interval and fired at 11 s, the timer is next due at 15 s. Placing it before the
        // callback runs lets the callback cancel it.
        place(id, nextRepeatDue(m_plan.next(id)->due, entry.m_interval, bootNow()));
    }
    run();
}

void QtTimerService::place(std::uint64_t id, BootInstant due)
{
    // Placing one timer can move others, so each id the plan returns is armed anew, at fireAt
    // rather than at its due time. An id the plan knows but m_timers lacks would make at throw.
    for (const auto placed : m_plan.place(id, due, m_timers.at(id)->m_tolerance))
        armAt(m_timers.at(placed)->m_fd, m_plan.next(placed)->fireAt);
}

void QtTimerService::cancel(std::uint64_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // Cancelling may happen inside this timer's own signal: silence it now,
    // free it once the loop is back.
    auto entry = std::move(it->second);
    m_timers.erase(it);
    m_plan.forget(id);
    if (entry->m_notifier)
        entry->m_notifier->setEnabled(false);
    if (entry->m_fallback)
        entry->m_fallback->stop();
    // Only the first cancel of a batch queues the clean-up; later ones join the list before it
    // runs.
    if (m_cancelled.empty())
        QMetaObject::invokeMethod(this, [this] { m_cancelled.clear(); }, Qt::QueuedConnection);
    m_cancelled.push_back(std::move(entry));
}

std::optional<WakeupPlan::Firing> QtTimerService::plannedFiring(std::uint64_t id) const
{
    return m_plan.next(id);
}

bool QtTimerService::isArmed(std::uint64_t id) const
{
    // Already false inside a one-shot timer's own callback, because fire cancels it first.
    return m_timers.count(id) != 0;
}

Millis QtTimerService::remaining(std::uint64_t id) const
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return Millis(0);
    const Entry& entry = *it->second;
    if (entry.m_fallback)
        return Millis(std::max(entry.m_fallback->remainingTime(), 0));
    TimerInstant left{0};
    if (entry.coalesces()) {
        // Counts to the due time, not to the planned firing, so a timer waiting within its
        // tolerance reports zero.
        if (const auto firing = m_plan.next(id))
            left = firing->due - bootNow();
    } else {
        itimerspec spec{};
        if (::timerfd_gettime(entry.m_fd, &spec) == 0)
            left = std::chrono::seconds(spec.it_value.tv_sec) + std::chrono::nanoseconds(spec.it_value.tv_nsec);
    }
    // Rounded up, so 0.2 ms left reads as 1 ms and not as already due; an overdue timer gives
    // zero.
    return std::max(std::chrono::ceil<Millis>(left), Millis(0));
}

} // namespace quellora::platform
