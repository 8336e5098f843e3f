// The missions' seeded draws: reproducible, inside their bounds, and reaching
// every value of a range.
#include "core/missions/SplitMix64Draw.h"

#include <gtest/gtest.h>

#include <set>

namespace quellora::testing {
namespace {

TEST(SplitMix64Draw, SameSeedSameProblemsAndEveryValueInRange)
{
    // Two generators, since a single one would have moved on after the first five problems.
    SplitMix64Draw first(42);
    SplitMix64Draw second(42);
    const auto a = MathProblem::make(5, 3, first);
    const auto b = MathProblem::make(5, 3, second);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].prompt, b[i].prompt);

    SplitMix64Draw draw(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = draw.number(-3, 6);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 6);
        seen.insert(value);
    }
    // Both bounds are included, so -3 to 6 makes ten values.
    EXPECT_EQ(seen.size(), 10u);
    // A range of one value, like an index into one element below, leaves a single possible answer.
    EXPECT_EQ(draw.number(5, 5), 5);
    EXPECT_EQ(draw.index(1), 0u);
    std::set<std::size_t> positions;
    for (int i = 0; i < 500; ++i)
        positions.insert(draw.index(7));
    // The count itself is excluded: index(7) reaches 0 to 6.
    EXPECT_EQ(positions, (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace quellora::testing
