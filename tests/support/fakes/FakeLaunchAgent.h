#pragma once

#include "core/ports/LaunchAgent.h"

#include <vector>

namespace quellora::testing {

class FakeLaunchAgent final : public LaunchAgent {
public:
    void sync(LaunchAgentSchedule schedule) override { synced.push_back(std::move(schedule)); }
    void uninstall() override { ++uninstallCalls; }

    std::vector<LaunchAgentSchedule> synced;
    int uninstallCalls = 0;
};

} // namespace quellora::testing
