/*
 * Returns the lid position a test sets and counts how often it is read.
 */
#pragma once

#include "core/ports/LidState.h"

namespace quellora::testing {

class FakeLidState final : public LidState {
public:
    bool lidIsClosed() const override
    {
        ++reads;
        return closed;
    }

    bool closed = false;
    mutable int reads = 0;
};

} // namespace quellora::testing
