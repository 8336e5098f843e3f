/*
 * Reports whatever helper activity the test has put in current, which begins as holding.
 */
#pragma once

#include "core/ports/LidGuardHelperStatus.h"

namespace quellora::testing {

class FakeLidGuardHelperStatus final : public LidGuardHelperStatus {
public:
    LidGuardHelperActivity activity() const override { return current; }

    LidGuardHelperActivity current = LidGuardHelperActivity::holding;
};

} // namespace quellora::testing
