/*
 * Reports the ticking flag a test sets, counts ticks and keeps the latest awaiting-return value;
 * tick() does not change ticking.
 */
#pragma once

#include "core/ports/IdleGuardControl.h"

namespace quellora::testing {

class FakeIdleGuardControl final : public IdleGuardControl {
public:
    bool isTicking() const override { return ticking; }
    void tick() override { ++ticks; }
    void setAwaitingReturn(bool awaiting) override { awaitingReturn = awaiting; }

    bool ticking = false;
    int ticks = 0;
    bool awaitingReturn = false;
};

} // namespace quellora::testing
