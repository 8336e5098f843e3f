#pragma once

#include <chrono>
#include <functional>

namespace quellora::app::selftest {

// Lets the main loop run for `span`, then handles once more whatever fell due
// meanwhile, so that a timer due within the span has fired even when a busy
// machine woke the loop late.
void runMainLoopFor(std::chrono::milliseconds span);

// Lets the main loop run in short slices until `done` holds; false when it
// still does not after `limit`.
bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds slice = std::chrono::milliseconds(5));

} // namespace quellora::app::selftest
