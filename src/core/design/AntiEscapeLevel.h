#pragma once

#include <array>
#include <optional>

namespace quellora {

// How hard the user asked the program to make escaping a ring.
enum class AntiEscapeLevel { off = 0, standard = 1, hard = 2 };

inline constexpr std::array<AntiEscapeLevel, 3> allAntiEscapeLevels{AntiEscapeLevel::off, AntiEscapeLevel::standard,
                                                                     AntiEscapeLevel::hard};

constexpr std::optional<AntiEscapeLevel> antiEscapeLevelFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AntiEscapeLevel>(raw);
}

constexpr int rawValue(AntiEscapeLevel level) { return static_cast<int>(level); }

} // namespace quellora
