/*
 * Draws missing-symbol equations from a seeded generator and judges the answers. make() calls
 * single() once per round, which picks an operator the difficulty offers, then operands to suit
 * it, then shuffles the buttons. The rounds share one generator, so adding, dropping or reordering
 * a draw changes what a seed yields from there on. isCorrect() works from the three numbers alone
 * and does not look at the drawn symbol.
 */
#include "core/missions/SymbolRound.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace quellora {

namespace {

int draw(SplitMix64& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The largest first operand (and second, but for products).
int operandLimit(MissionDifficulty difficulty)
{
    if (difficulty <= 2)
        return 25;
    if (difficulty == 3)
        return 12;
    return 40;
}

SymbolRound single(MissionDifficulty difficulty, SplitMix64& random)
{
    const std::vector<std::string_view> operators = SymbolRound::operators(difficulty);
    SymbolRound round;
    round.symbol = operators[static_cast<std::size_t>(draw(random, 0, static_cast<int>(operators.size()) - 1))];

    if (round.symbol == SymbolRound::divide) {
        // Built from the quotient, so a division always comes out whole.
        round.b = draw(random, 3, 9);
        round.result = draw(random, 3, 12);
        // A divisor of 4 and a quotient of 9 give 36; the largest dividend is 9 * 12 = 108.
        round.a = round.b * round.result;
    } else {
        const int limit = operandLimit(difficulty);
        round.a = draw(random, 2, limit);
        // A second factor stops at 12 whatever the limit, so products reach 144 at difficulty 3
        // and 480 above it.
        round.b = draw(random, 2, round.symbol == SymbolRound::times ? 12 : limit);
        if (round.symbol == SymbolRound::plus) {
            round.result = round.a + round.b;
        } else if (round.symbol == SymbolRound::minus) {
            // Larger first: a difference is never negative.
            const auto [low, high] = std::minmax(round.a, round.b);
            round.a = high;
            round.b = low;
            round.result = round.a - round.b;
        } else {
            round.result = round.a * round.b;
        }
    }

    round.options.assign(operators.begin(), operators.end());
    std::shuffle(round.options.begin(), round.options.end(), random);
    return round;
}

} // namespace

std::vector<std::string_view> SymbolRound::operators(MissionDifficulty difficulty)
{
    if (difficulty <= 2)
        return {plus, minus};
    if (difficulty == 3)
        return {plus, minus, times};
    return {plus, minus, times, divide};
}

std::vector<SymbolRound> SymbolRound::make(int count, MissionDifficulty difficulty, SplitMix64& random)
{
    std::vector<SymbolRound> rounds;
    for (int i = 0; i < count; ++i)
        rounds.push_back(single(difficulty, random));
    return rounds;
}

bool SymbolRound::isCorrect(std::string_view pick) const
{
    // Wide arithmetic: a round given from outside may hold any integers.
    const std::int64_t x = a;
    const std::int64_t y = b;
    const std::int64_t z = result;
    if (pick == plus)
        return x + y == z;
    if (pick == minus)
        return x - y == z;
    if (pick == times)
        return x * y == z;
    // The zero test must come first, as x % 0 is undefined. The remainder test turns away 7
    // divided by 2 = 3, which truncating division alone would accept.
    if (pick == divide)
        return y != 0 && x % y == 0 && x / y == z;
    return false;
}

} // namespace quellora
