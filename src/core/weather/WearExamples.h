#pragma once

#include "core/weather/WeatherInfo.h"

#include <array>
#include <cstdint>
#include <vector>

// Named examples of what the forecast says to wear. The built-in self-test
// and the unit tests both walk them, so the two can never come to disagree on
// what the rule says.
namespace quellora::wearExamples {

using Wear = WeatherInfo::Wear;

// A day whose every hour is alike.
struct FlatDay {
    const char* name;
    double tempC;
    std::int64_t code;
    std::int64_t rainChance;
    Wear clothes;
    bool umbrella;

    std::vector<Wear> advice() const
    {
        std::vector<Wear> advice{clothes};
        if (umbrella)
            advice.push_back(Wear::umbrella);
        return advice;
    }
};

inline constexpr FlatDay hotAndDry{"a hot dry day says t-shirt only", 26, 0, 0, Wear::tshirt, false};
inline constexpr FlatDay freezing{"a freezing day says coat", 2, 71, 20, Wear::coat, false};

// The coldest hour picks the clothes, the wettest one the umbrella.
inline constexpr std::array<FlatDay, 9> flatDays{{
    hotAndDry,
    freezing,
    {"just under 8 °C is still a coat", 7.99, 0, 0, Wear::coat, false},
    {"8 °C is a jacket", 8, 0, 0, Wear::jacket, false},
    {"just under 15 °C is still a jacket", 14.99, 0, 0, Wear::jacket, false},
    {"15 °C is light clothes", 15, 0, 0, Wear::light, false},
    {"21 °C is a t-shirt", 21, 0, 0, Wear::tshirt, false},
    {"a 39 % chance of rain needs no umbrella", 21, 0, 39, Wear::tshirt, false},
    {"a 40 % chance of rain needs one", 21, 0, 40, Wear::tshirt, true},
}};

} // namespace quellora::wearExamples
