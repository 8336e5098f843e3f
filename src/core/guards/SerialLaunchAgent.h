#pragma once

#include "core/ports/LaunchAgent.h"
#include "core/util/LatestValueWorker.h"

#include <functional>

namespace quellora {

// A launch agent over a blocking writer (one that waits for the service
// manager): writes run on one worker thread, always with the newest schedule.
class SerialLaunchAgent final : public LaunchAgent {
public:
    using Writer = std::function<void(const LaunchAgentSchedule&)>;

    explicit SerialLaunchAgent(Writer writer) : m_worker(std::move(writer)) {}

    void sync(LaunchAgentSchedule schedule) override { m_worker.submit(std::move(schedule)); }
    void waitUntilIdle() { m_worker.waitUntilIdle(); }

private:
    LatestValueWorker<LaunchAgentSchedule> m_worker;
};

} // namespace quellora
