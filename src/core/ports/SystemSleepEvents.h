#pragma once

#include "core/util/Signal.h"

namespace quellora {

// The system's sleep and wake announcements, delivered on the main loop.
class SystemSleepEvents {
public:
    virtual ~SystemSleepEvents() = default;

    // The system is about to sleep; slots run before it does.
    Signal<> willSleep;
    // The system has woken up.
    Signal<> didWake;
};

} // namespace quellora
