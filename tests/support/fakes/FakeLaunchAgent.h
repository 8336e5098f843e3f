#pragma once

#include "core/ports/LaunchAgent.h"

#include <vector>

namespace quellora::testing {

class FakeLaunchAgent final : public LaunchAgent {
public:
    void sync(LaunchAgentSchedule schedule) override
    {
        synced.push_back(std::move(schedule));
        m_failed = failWrites;
    }
    void uninstall() override
    {
        ++uninstallCalls;
        m_failed = false;
    }
    bool syncFailed() const override { return m_failed; }

    std::vector<LaunchAgentSchedule> synced;
    int uninstallCalls = 0;
    // Every sync from now on fails, as a full disk would make it.
    bool failWrites = false;

private:
    bool m_failed = false;
};

} // namespace quellora::testing
