#pragma once

#include "core/ports/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace quellora {

class TimerService;

// Owns one armed timer: cancelling happens on reset() or destruction, so a
// timer never outlives the object that armed it.
class Timer {
public:
    Timer() = default;
    Timer(TimerService* service, std::uint64_t id) : m_service(service), m_id(id) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&& other) noexcept
        : m_service(std::exchange(other.m_service, nullptr)), m_id(std::exchange(other.m_id, 0))
    {
    }
    Timer& operator=(Timer&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_service = std::exchange(other.m_service, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~Timer() { reset(); }

    void reset();
    bool armed() const;
    // How long until it is next due; zero once due or when not armed.
    Millis remaining() const;
    std::uint64_t id() const { return m_id; }

private:
    TimerService* m_service = nullptr;
    std::uint64_t m_id = 0;
};

// One-shot and repeating timers on the main loop, plus posting a task to it.
// Callbacks always run on the main loop, never inside the call that armed them.
class TimerService {
public:
    using Callback = std::function<void()>;

    virtual ~TimerService() = default;

    // Fires once after `delay`; `tolerance` lets the backend coalesce wakeups.
    [[nodiscard]] Timer once(Millis delay, Callback callback, Millis tolerance = Millis(0))
    {
        return Timer(this, scheduleOnce(delay, tolerance, std::move(callback)));
    }
    // Fires every `interval` until cancelled: the n-th firing is due n
    // intervals after arming, so a firing that `tolerance` (or a busy loop)
    // delayed never delays the next one. Firings missed altogether (a loop
    // blocked for longer than an interval, a suspend) fold into one call.
    [[nodiscard]] Timer repeating(Millis interval, Callback callback, Millis tolerance = Millis(0))
    {
        return Timer(this, scheduleRepeating(interval, tolerance, std::move(callback)));
    }

    // Runs `task` on the main loop soon, after the current work.
    virtual void post(Callback task) = 0;

    virtual std::uint64_t scheduleOnce(Millis delay, Millis tolerance, Callback callback) = 0;
    virtual std::uint64_t scheduleRepeating(Millis interval, Millis tolerance, Callback callback) = 0;
    virtual void cancel(std::uint64_t id) = 0;
    virtual bool isArmed(std::uint64_t id) const = 0;
    // The time until timer `id` is next due, on the timers' own clock: what a
    // change of the wall clock does not move. Zero once due or when not armed.
    virtual Millis remaining(std::uint64_t id) const = 0;
};

inline void Timer::reset()
{
    if (m_service && m_id)
        m_service->cancel(m_id);
    m_service = nullptr;
    m_id = 0;
}

inline bool Timer::armed() const
{
    return m_service && m_id && m_service->isArmed(m_id);
}

inline Millis Timer::remaining() const
{
    return m_service && m_id ? m_service->remaining(m_id) : Millis(0);
}

// A token whose weak copies tell a deferred callback whether its owner is
// still alive. Owners keep one as a member; callbacks capture weak().
class Lifetime {
public:
    Lifetime() : m_alive(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<void> weak() const { return m_alive; }

private:
    std::shared_ptr<char> m_alive;
};

} // namespace quellora
