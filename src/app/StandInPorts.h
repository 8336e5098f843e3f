#pragma once

// Ports whose Linux implementation arrives with a later part of the program.
// Until then the alarm clock runs with these: each does nothing and reports
// the most harmless answer, so rings still run through the engine.

#include "core/engine/RingingSession.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/TimerService.h"

namespace quellora::app {

class NoInputMonitors final : public InputMonitor {
public:
    std::optional<Connection> addLocalMonitor(CountedInput, std::function<void()>) override { return std::nullopt; }
    std::optional<Connection> addGlobalMonitor(CountedInput, std::function<void()>) override { return std::nullopt; }
};

} // namespace quellora::app
