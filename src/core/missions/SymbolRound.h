#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/missions/SplitMix64.h"

#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// One equation of the missing-symbol mission, "a ? b = result", with the
// operator hidden. Any operator that makes it true is accepted, not only the
// one that was drawn.
struct SymbolRound {
    // The four operators, each one exact character (the minus is U+2212).
    static constexpr std::string_view plus = "+";
    static constexpr std::string_view minus = "\u2212";
    static constexpr std::string_view times = "\u00D7";
    static constexpr std::string_view divide = "\u00F7";

    int a = 0;
    int b = 0;
    int result = 0;
    // The operator that was drawn; a symbol b = result holds for it.
    std::string symbol;
    // The operator buttons, in display order.
    std::vector<std::string> options;

    // The operators a difficulty offers, in their fixed order.
    static std::vector<std::string_view> operators(MissionDifficulty difficulty);

    // `count` rounds, each drawn on its own; a count below 1 gives none.
    static std::vector<SymbolRound> make(int count, MissionDifficulty difficulty, SplitMix64& random);

    // Whether a pick b = result holds; false for any other string.
    bool isCorrect(std::string_view pick) const;

    bool operator==(const SymbolRound&) const = default;
};

} // namespace quellora
