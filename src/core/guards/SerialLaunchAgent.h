#pragma once

#include "core/ports/LaunchAgent.h"
#include "core/util/LatestValueWorker.h"

#include <atomic>
#include <functional>
#include <optional>

namespace quellora {

// A launch agent over a blocking writer and remover (ones that wait for the
// service manager): they run on one worker thread, always with the newest
// request, a removal being a request like a schedule. The writer answers
// whether the schedule was written.
class SerialLaunchAgent final : public LaunchAgent {
public:
    using Writer = std::function<bool(const LaunchAgentSchedule&)>;
    using Remover = std::function<void()>;

    explicit SerialLaunchAgent(Writer writer, Remover remover = {})
        : m_worker([this, writer = std::move(writer),
                    remover = std::move(remover)](const std::optional<LaunchAgentSchedule>& request) {
            if (request) {
                m_failed = !writer(*request);
                return;
            }
            if (remover)
                remover();
            m_failed = false;
        })
    {
    }

    void sync(LaunchAgentSchedule schedule) override { m_worker.submit(std::move(schedule)); }
    void uninstall() override { m_worker.submit(std::nullopt); }
    bool syncFailed() const override { return m_failed; }
    void waitUntilIdle() { m_worker.waitUntilIdle(); }

private:
    std::atomic<bool> m_failed{false};
    // Absent: remove the agent.
    LatestValueWorker<std::optional<LaunchAgentSchedule>> m_worker;
};

} // namespace quellora
