/*
 * Plays the screen windows for tests of the code that drives them: show() and dismiss() only flip
 * a flag, keep or drop the session, and count.
 */
#pragma once

#include "core/ports/RingingWindowController.h"

namespace quellora::testing {

class FakeRingingWindowController final : public RingingWindowController {
public:
    void show(std::shared_ptr<const RingingSession> session, const RingScreenLook& look) override
    {
        ++showCalls;
        // While up, a further show() is counted but leaves the first session and look in place
        // until dismiss().
        if (up)
            return;
        up = true;
        shown = session;
        lastLook = look;
    }
    void dismiss() override
    {
        ++dismissCalls;
        up = false;
        shown.reset();
    }
    bool hasWindows() const override { return up; }
    void teardownWindows(FrontKeeping) override { ++rebuilds; }
    void buildWindows() override {}
    void raiseAll() override {}

    bool up = false;
    std::shared_ptr<const RingingSession> shown;
    int showCalls = 0;
    int dismissCalls = 0;
    int rebuilds = 0;
    RingScreenLook lastLook;
};

} // namespace quellora::testing
