#pragma once

#include "core/ports/LaunchAgent.h"

#include <vector>

namespace quellora::testing {

class FakeLaunchAgent final : public LaunchAgent {
public:
    void sync(LaunchAgentSchedule schedule) override { synced.push_back(std::move(schedule)); }

    std::vector<LaunchAgentSchedule> synced;
};

} // namespace quellora::testing
