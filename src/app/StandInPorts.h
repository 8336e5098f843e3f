#pragma once

// Ports whose Linux implementation arrives with a later part of the program.
// Until then the alarm clock runs with these: each does nothing and reports
// the most harmless answer, so rings still run through the engine.

#include "core/engine/RingingSession.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/TimerService.h"
#include "core/ports/WeatherService.h"

namespace quellora::app {

class NoWeather final : public WeatherService {
public:
    explicit NoWeather(TimerService& timers) : m_timers(timers) {}
    void fetch(Completion done) override
    {
        if (done)
            m_timers.post([done = std::move(done)] { done(nullptr); });
    }

private:
    TimerService& m_timers;
};

class NoInputMonitors final : public InputMonitor {
public:
    std::optional<Connection> addLocalMonitor(CountedInput, std::function<void()>) override { return std::nullopt; }
    std::optional<Connection> addGlobalMonitor(CountedInput, std::function<void()>) override { return std::nullopt; }
};

} // namespace quellora::app
