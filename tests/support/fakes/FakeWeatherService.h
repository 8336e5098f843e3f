#pragma once

#include "core/ports/WeatherService.h"

#include <vector>

namespace quellora::testing {

// Keeps each fetch pending until the test answers it.
class FakeWeatherService final : public WeatherService {
public:
    void fetch(Completion done) override { pending.push_back(std::move(done)); }

    // Answers every pending fetch with `info` (null: no forecast).
    void answer(const std::shared_ptr<const WeatherInfo>& info)
    {
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& done : waiting)
            done(info);
    }

    std::vector<Completion> pending;
};

} // namespace quellora::testing
