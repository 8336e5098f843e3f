/*
 * Checks the missing-operator puzzles at two levels, first the rounds themselves and then the
 * mission that plays them. The round tests draw from seeded SplitMix64 generators, so a failing
 * draw comes back on the next run. The mission tests share a fixture whose fake sounds and report
 * list collect the effects of a pick. A mission has no rounds until appear() is called; after that
 * the tests compare the result of a pick with the index, the sounds and the reports.
 */
#include "core/missions/MissingSymbolMission.h"
#include "core/missions/SymbolExamples.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace quellora {
namespace {

// Held as std::string so that they compare directly with a round's symbol and options and fit the
// vectors and sets built below.
const std::string plus(SymbolRound::plus);
const std::string minus(SymbolRound::minus);
const std::string times(SymbolRound::times);
const std::string divide(SymbolRound::divide);

// Takes its argument by value, so a round's own option order survives for the check on shuffling.
std::vector<std::string> sorted(std::vector<std::string> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<std::string> operatorStrings(int difficulty)
{
    std::vector<std::string> out;
    for (std::string_view op : SymbolRound::operators(difficulty))
        out.emplace_back(op);
    return out;
}

TEST(SymbolRound, OperatorsAreExactCharactersInTheirOrder)
{
    // The minus sign is a three-byte UTF-8 character and not the ASCII hyphen, which is why "-"
    // can serve as a wrong answer in the tests below.
    EXPECT_EQ(minus, "\xE2\x88\x92");
    EXPECT_EQ(times, "\xC3\x97");
    EXPECT_EQ(divide, "\xC3\xB7");
    // Difficulties past the ends reuse the nearest set: 0 gives the same pair as 2, and 9 the same
    // four operators as 4.
    EXPECT_EQ(operatorStrings(0), (std::vector<std::string>{plus, minus}));
    EXPECT_EQ(operatorStrings(2), (std::vector<std::string>{plus, minus}));
    EXPECT_EQ(operatorStrings(3), (std::vector<std::string>{plus, minus, times}));
    EXPECT_EQ(operatorStrings(4), (std::vector<std::string>{plus, minus, times, divide}));
    EXPECT_EQ(operatorStrings(9), (std::vector<std::string>{plus, minus, times, divide}));
}

// 200 rounds per difficulty: each solvable with its own symbol, inside the
// difficulty's ranges, with every operator of the set drawn and offered.
TEST(SymbolRound, EveryDrawnRoundIsSolvableAndInRange)
{
    struct Ranges {
        int limit;         // first operand, and second but for products
        int timesLimit;    // second operand of a product
    };
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        SCOPED_TRACE(difficulty);
        // At difficulty 4, for example, a product may reach 40 × 12, while a sum may have 40 on
        // both sides.
        const Ranges ranges = difficulty <= 2 ? Ranges{25, 12} : difficulty == 3 ? Ranges{12, 12} : Ranges{40, 12};
        const std::vector<std::string> set = operatorStrings(difficulty);
        // A fixed seed for each difficulty, such as 3 * 7919 = 23757 for the third, keeps the 200
        // rounds the same from run to run.
        SplitMix64 random{static_cast<std::uint64_t>(difficulty) * 7919};
        const std::vector<SymbolRound> rounds = SymbolRound::make(200, difficulty, random);
        ASSERT_EQ(rounds.size(), 200u);

        std::set<std::string> drawn;
        std::set<std::vector<std::string>> orders;
        for (const SymbolRound& round : rounds) {
            ASSERT_TRUE(round.isCorrect(round.symbol)) << round.a << round.symbol << round.b << "=" << round.result;
            // The options must be the whole operator set in some order, so both sides are sorted
            // before they are compared.
            ASSERT_EQ(sorted(round.options), sorted(set));
            drawn.insert(round.symbol);
            orders.insert(round.options);
            if (round.symbol == divide) {
                EXPECT_GE(round.b, 3);
                EXPECT_LE(round.b, 9);
                EXPECT_GE(round.result, 3);
                EXPECT_LE(round.result, 12);
                // A division is bounded by its divisor and quotient, so its first operand can
                // reach 9 * 12 = 108. That is above ranges.limit, and the continue keeps such
                // rounds away from the general bounds below.
                EXPECT_EQ(round.a, round.b * round.result);
                continue;
            }
            EXPECT_GE(round.a, 2);
            EXPECT_GE(round.b, 2);
            EXPECT_LE(round.a, ranges.limit);
            EXPECT_LE(round.b, round.symbol == times ? ranges.timesLimit : ranges.limit);
            if (round.symbol == minus) {
                EXPECT_GE(round.a, round.b);
                EXPECT_GE(round.result, 0);
            }
        }
        EXPECT_EQ(drawn, std::set<std::string>(set.begin(), set.end()));
        // More than one order among the 200 rounds shows that the options are shuffled and not
        // offered in the set's own order.
        EXPECT_GT(orders.size(), 1u);
    }
}

TEST(SymbolRound, MakeCountsAndReplaysFromTheSameSeed)
{
    SplitMix64 random{5};
    EXPECT_TRUE(SymbolRound::make(0, 3, random).empty());
    EXPECT_TRUE(SymbolRound::make(-2, 3, random).empty());
    // Equality with a fresh generator proves that an empty request, zero or negative, consumes no
    // random number.
    EXPECT_EQ(random, SplitMix64{5});

    SplitMix64 one{77};
    SplitMix64 two{77};
    EXPECT_EQ(SymbolRound::make(6, 5, one), SymbolRound::make(6, 5, two));
}

TEST(SymbolRound, JudgesAnyOperatorThatMakesTheEquationTrue)
{
    for (const auto& example : symbolExamples::equations) {
        SCOPED_TRACE(example.name);
        // The stored symbol is plus in every example, so isCorrect has to judge by the numbers and
        // not by comparing with that symbol. With 2, 2 and 4, for instance, both plus and times
        // hold.
        const SymbolRound round{example.a, example.b, example.result, plus, {}};
        for (const std::string_view op : symbolExamples::operators)
            EXPECT_EQ(round.isCorrect(op), example.accepts(op)) << op;
        // Look-alikes such as the hyphen and the letter x must fail, as must padded, doubled and
        // empty input.
        for (const char* other : {"-", "x", "*", "/", "", "++", " +"})
            EXPECT_FALSE(round.isCorrect(other)) << other;
    }
}

class MissingSymbolMissionTest : public ::testing::Test {
protected:
    // The callback captures the fixture and appends to its report list, so a mission must not
    // report after the fixture is gone.
    std::unique_ptr<MissingSymbolMission> make(int difficulty, std::uint64_t seed = 11)
    {
        return std::make_unique<MissingSymbolMission>(difficulty, SplitMix64{seed}, sounds,
                                                      [this](MissionOutcome outcome) { reports.push_back(outcome); });
    }
    // Asks isCorrect about each operator because a round may accept more than its own symbol. The
    // closing hyphen is wrong for any round, as it is not one of the four operators.
    static std::string wrongFor(const SymbolRound& round)
    {
        for (const std::string& op : {plus, minus, times, divide})
            if (!round.isCorrect(op))
                return op;
        return "-";
    }

    testing::FakeEffectSounds sounds;
    std::vector<MissionOutcome> reports;
};

TEST_F(MissingSymbolMissionTest, RoundsByDifficultyAndCompletion)
{
    for (int difficulty : {-1, 1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(difficulty);
        // The fixture lives through the whole loop, so the records are reset here; otherwise a
        // later difficulty would also count the chimes and reports of earlier ones.
        reports.clear();
        sounds.played.clear();
        sounds.climb = 0;
        auto mission = make(difficulty);
        // One equation more than the difficulty, held between 2 and 6: -1 gives 2, 3 gives 4, and
        // 8 gives 6.
        const int expected = std::clamp(difficulty + 1, 2, 6);
        EXPECT_EQ(MissingSymbolMission::roundCount(difficulty), expected);
        mission->appear();
        ASSERT_EQ(static_cast<int>(mission->rounds().size()), expected);
        for (int i = 0; i < expected; ++i) {
            EXPECT_EQ(mission->index(), i);
            const auto result = mission->pick(mission->current()->symbol);
            EXPECT_EQ(result, i + 1 < expected ? MissingSymbolMission::PickResult::next
                                               : MissingSymbolMission::PickResult::solved);
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].extraClicks, 0);
        // One rising chime per equation but the last.
        EXPECT_EQ(static_cast<int>(sounds.played.size()), expected - 1);
        EXPECT_EQ(sounds.climb, expected - 1);
        EXPECT_FALSE(sounds.contains(AppSound::wrong));
    }
}

TEST_F(MissingSymbolMissionTest, WrongPickMarksUntilARightOneClearsIt)
{
    auto mission = make(5);
    mission->appear();
    // A copy, because current() points at a different round once a right pick moves the mission
    // on.
    const SymbolRound first = *mission->current();
    const std::string wrong = wrongFor(first);

    EXPECT_EQ(mission->pick(wrong), MissingSymbolMission::PickResult::wrong);
    EXPECT_EQ(mission->index(), 0);
    EXPECT_EQ(mission->wrongPick(), wrong);
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::wrong);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
    EXPECT_EQ(sounds.climb, 0);

    // A second wrong pick replaces the marked one and still leaves the mission on the same
    // equation.
    EXPECT_EQ(mission->pick("-"), MissingSymbolMission::PickResult::wrong);
    EXPECT_EQ(mission->wrongPick(), "-");

    EXPECT_EQ(mission->pick(first.symbol), MissingSymbolMission::PickResult::next);
    EXPECT_EQ(mission->wrongPick(), std::nullopt);
    EXPECT_EQ(mission->index(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MissingSymbolMissionTest, DrawsOnceAndReportsAgainOnTheLastEquation)
{
    auto mission = make(1);
    // Before appear() there is no current round, so a pick is ignored even if its operator could
    // be right.
    EXPECT_EQ(mission->pick(plus), MissingSymbolMission::PickResult::ignored);
    EXPECT_EQ(mission->current(), nullptr);

    int changes = 0;
    auto connection = mission->changed.connect([&] { ++changes; });
    mission->appear();
    const std::vector<SymbolRound> drawn = mission->rounds();
    mission->appear();
    EXPECT_EQ(mission->rounds(), drawn);
    // Two appear() calls but one change: the second neither draws again nor notifies.
    EXPECT_EQ(changes, 1);

    mission->pick(mission->current()->symbol);
    mission->pick(mission->current()->symbol);
    // Difficulty 1 has two equations. The first pick moves to index 1, the second solves the
    // mission, and this third one answers the last equation again. That gives a second report,
    // while the climb stays at 1.
    mission->pick(mission->current()->symbol);
    EXPECT_EQ(mission->index(), 1);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(sounds.climb, 1);
}

TEST_F(MissingSymbolMissionTest, DifficultyOneOffersPlusAndMinusInBothOrders)
{
    std::set<std::vector<std::string>> orders;
    // Forty seeds with two rounds each give 80 option lists, enough to meet both orders; the set
    // comparison also rules out any other list.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto mission = make(1, seed);
        mission->appear();
        for (const SymbolRound& round : mission->rounds())
            orders.insert(round.options);
    }
    EXPECT_EQ(orders, (std::set<std::vector<std::string>>{{plus, minus}, {minus, plus}}));
}

} // namespace
} // namespace quellora
