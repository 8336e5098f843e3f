#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quellora {

// Runs a slow job (one that blocks on files or tools) off the main thread, one
// run at a time, always on the newest value handed in. Values submitted while
// a run is under way replace each other; only the last one runs next. So the
// final run always sees the final value, and an older value can never be the
// last one written.
template <typename T>
class LatestValueWorker {
public:
    using Job = std::function<void(const T&)>;

    explicit LatestValueWorker(Job job) : m_job(std::move(job)) {}
    LatestValueWorker(const LatestValueWorker&) = delete;
    LatestValueWorker& operator=(const LatestValueWorker&) = delete;

    // Finishes the run under way and the newest waiting value, then stops.
    ~LatestValueWorker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Returns at once; the job runs later on the worker thread.
    void submit(T value)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending = std::move(value);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    // Blocks until nothing is waiting and no run is under way.
    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_pending && !m_running; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_pending.has_value() || m_stopping; });
            if (!m_pending)
                return;
            T value = std::move(*m_pending);
            m_pending.reset();
            m_running = true;
            lock.unlock();
            m_job(value);
            lock.lock();
            m_running = false;
            m_idle.notify_all();
        }
    }

    Job m_job;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<T> m_pending;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace quellora
