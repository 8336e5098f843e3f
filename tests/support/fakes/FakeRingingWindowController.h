#pragma once

#include "core/ports/RingingWindowController.h"

namespace quellora::testing {

class FakeRingingWindowController final : public RingingWindowController {
public:
    void show(std::shared_ptr<RingingSession> session, bool use24Hour, int gardenStage, bool gardenWilted,
              bool immersive) override
    {
        ++showCalls;
        if (up)
            return;
        up = true;
        shown = session;
        lastUse24Hour = use24Hour;
        lastStage = gardenStage;
        lastWilted = gardenWilted;
        lastImmersive = immersive;
    }
    void dismiss() override
    {
        ++dismissCalls;
        up = false;
        shown.reset();
    }
    bool hasWindows() const override { return up; }
    void teardownWindows(bool) override { ++rebuilds; }
    void buildWindows() override {}
    void raiseAll() override {}

    bool up = false;
    std::shared_ptr<RingingSession> shown;
    int showCalls = 0;
    int dismissCalls = 0;
    int rebuilds = 0;
    bool lastUse24Hour = false;
    int lastStage = 0;
    bool lastWilted = false;
    bool lastImmersive = false;
};

} // namespace quellora::testing
