/*
 * Holds the session last shown and counts the show, finish and dismiss calls.
 */
#pragma once

#include "core/ports/HardcoreCheckWindowController.h"

namespace quellora::testing {

class FakeHardcoreCheckWindowController final : public HardcoreCheckWindowController {
public:
    void show(std::shared_ptr<const RingingSession> session) override
    {
        ++showCalls;
        shown = std::move(session);
    }
    // Leaves shown in place, unlike dismiss(), so the session stays held after a finish.
    void finish() override { ++finishCalls; }
    void dismiss() override
    {
        ++dismissCalls;
        shown.reset();
    }

    std::shared_ptr<const RingingSession> shown;
    int showCalls = 0;
    int finishCalls = 0;
    int dismissCalls = 0;
};

} // namespace quellora::testing
