#pragma once

#include "core/missions/SymbolRound.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

// Named examples of how a missing-symbol equation is judged. The built-in
// self-test and the unit tests both walk them, so the two can never come to
// disagree on what the rule says.
namespace quellora::symbolExamples {

struct Equation {
    const char* name;
    int a;
    int b;
    int result;
    // The operators that make it true; any other is wrong.
    std::vector<std::string_view> accepted;

    bool accepts(std::string_view op) const
    {
        return std::find(accepted.begin(), accepted.end(), op) != accepted.end();
    }
};

inline constexpr std::array<std::string_view, 4> operators{SymbolRound::plus, SymbolRound::minus, SymbolRound::times,
                                                           SymbolRound::divide};

inline const Equation twoAndTwo{"2 ? 2 = 4: plus or times", 2, 2, 4, {SymbolRound::plus, SymbolRound::times}};
inline const Equation twentySevenAndThree{"27 ? 3 = 9: division only", 27, 3, 9, {SymbolRound::divide}};

inline const std::vector<Equation> equations{
    twoAndTwo,
    twentySevenAndThree,
    {"7 ? 7 = 0: minus only", 7, 7, 0, {SymbolRound::minus}},
    {"0 ? 0 = 0: never a division by zero", 0, 0, 0, {SymbolRound::plus, SymbolRound::minus, SymbolRound::times}},
    {"no wrap-around past the largest value", INT_MAX, 1, INT_MIN, {}},
    {"no wrap-around dividing the smallest value by -1", INT_MIN, -1, INT_MIN, {}},
};

} // namespace quellora::symbolExamples
