#pragma once

#include "core/ports/SystemSleepEvents.h"

namespace quellora::testing {

// Tests emit willSleep and didWake themselves.
class FakeSystemSleepEvents final : public SystemSleepEvents {};

} // namespace quellora::testing
