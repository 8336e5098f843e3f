// The math problems come in the forms and ranges of their level, and the
// mission judges the entry digit by digit: it waits, rejects with a sound and
// a shake, or moves on and at the end reports the mission solved.
#include "core/missions/MathMission.h"

#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <random>
#include <regex>
#include <set>

namespace quellora::testing {
namespace {

// Hands out the numbers and coins a test lists, and notes every range asked for.
class ScriptedDraw final : public MathDraw {
public:
    ScriptedDraw(std::deque<int> numbers, std::deque<bool> coins)
        : m_numbers(std::move(numbers)), m_coins(std::move(coins))
    {
    }

    // The range is noted before the script is checked, so even a surplus draw shows up in the
    // list. When the script has run out, the draw fails the test and returns the low end, because
    // taking the front of an empty deque is undefined.
    int number(int low, int high) override
    {
        ranges.emplace_back(low, high);
        EXPECT_FALSE(m_numbers.empty()) << "more numbers drawn than scripted";
        if (m_numbers.empty())
            return low;
        const int value = m_numbers.front();
        m_numbers.pop_front();
        return value;
    }
    bool coin() override
    {
        EXPECT_FALSE(m_coins.empty()) << "more coins tossed than scripted";
        if (m_coins.empty())
            return false;
        const bool value = m_coins.front();
        m_coins.pop_front();
        return value;
    }
    // Surplus draws fail by themselves; this catches the opposite case, a problem that draws fewer
    // numbers or coins than listed.
    bool usedUp() const { return m_numbers.empty() && m_coins.empty(); }

    std::vector<std::pair<int, int>> ranges;

private:
    std::deque<int> m_numbers;
    std::deque<bool> m_coins;
};

// A reproducible draw: the standard's fully specified 64-bit Mersenne twister,
// reduced to a range without bias by rejection.
class SeededDraw final : public MathDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : m_engine(seed) {}

    int number(int low, int high) override
    {
        EXPECT_LE(low, high);
        // The span counts both ends, so 4 to 9 gives 6 values. Callers must pass a low end no
        // greater than the high end, which keeps the span at 1 or more for the remainders below.
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        // The limit is a multiple of the span, so each remainder is equally likely among the words
        // below it. For a span of 10 the largest word leaves a remainder of 5, so the limit lies 5
        // below it and the top six words are drawn again.
        const std::uint64_t limit =
            std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
        std::uint64_t word = m_engine();
        while (word >= limit)
            word = m_engine();
        return low + static_cast<int>(word % span);
    }
    bool coin() override { return (m_engine() & 1u) != 0; }

private:
    std::mt19937_64 m_engine;
};

// The minus is the character U+2212, not the ASCII hyphen, and the times sign is U+00D7, not the
// letter x. Expected prompts are compared as whole strings, so the exact characters matter.
const std::string minusSign = "\u2212";
const std::string timesSign = "\u00D7";

// One scripted problem. The numbers and coins are listed in the order they are drawn, and the
// ranges in the order they must be asked for.
struct FormCase {
    const char* name;
    int difficulty;
    std::deque<int> numbers;
    std::deque<bool> coins;
    std::vector<std::pair<int, int>> ranges;
    std::string prompt;
    int answer;
};

TEST(MathProblem, EachLevelDrawsItsRangesAndBuildsItsForm)
{
    // A coin of true means plus. At level 2 the second range ends at the first number, so after 12
    // it is 1 to 12 and the difference can't fall below 0. At level 4 the smallest product less
    // the largest number is 13 * 4 - 40 = 12. At level 5 the larger product leads a difference: 12
    // * 4 = 48 and 19 * 9 = 171 are printed swapped and give 123.
    const std::vector<FormCase> cases = {
        {"sum", 1, {4, 9}, {}, {{1, 9}, {1, 9}}, "4 + 9", 13},
        {"small sum", 2, {30, 30}, {true}, {{10, 30}, {1, 30}}, "30 + 30", 60},
        {"small difference", 2, {12, 12}, {false}, {{10, 30}, {1, 12}}, "12 " + minusSign + " 12", 0},
        {"product", 3, {13, 3}, {}, {{3, 13}, {3, 13}}, "13 " + timesSign + " 3", 39},
        {"product plus", 4, {29, 9, 40}, {true}, {{13, 29}, {4, 9}, {6, 40}}, "29 " + timesSign + " 9 + 40", 301},
        {"product minus",
         4,
         {13, 4, 40},
         {false},
         {{13, 29}, {4, 9}, {6, 40}},
         "13 " + timesSign + " 4 " + minusSign + " 40",
         12},
        {"two products added",
         5,
         {29, 12, 19, 9},
         {true},
         {{12, 29}, {4, 12}, {6, 19}, {3, 9}},
         "29 " + timesSign + " 12 + 19 " + timesSign + " 9",
         519},
        {"larger product first",
         5,
         {12, 4, 19, 9},
         {false},
         {{12, 29}, {4, 12}, {6, 19}, {3, 9}},
         "19 " + timesSign + " 9 " + minusSign + " 12 " + timesSign + " 4",
         123},
        {"equal products keep their order",
         5,
         {12, 4, 8, 6},
         {false},
         {{12, 29}, {4, 12}, {6, 19}, {3, 9}},
         "12 " + timesSign + " 4 " + minusSign + " 8 " + timesSign + " 6",
         0},
        {"below 1 is the easiest level", 0, {4, 9}, {}, {{1, 9}, {1, 9}}, "4 + 9", 13},
        {"above 5 is the hardest level",
         7,
         {20, 5, 6, 3},
         {true},
         {{12, 29}, {4, 12}, {6, 19}, {3, 9}},
         "20 " + timesSign + " 5 + 6 " + timesSign + " 3",
         118},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDraw draw(c.numbers, c.coins);
        const MathProblem problem = MathProblem::single(c.difficulty, draw);
        EXPECT_EQ(problem.prompt, c.prompt);
        EXPECT_EQ(problem.answer, c.answer);
        // The ranges are compared in order, so a problem with the right text still fails if it
        // asked for its numbers with other limits or in another sequence.
        EXPECT_EQ(draw.ranges, c.ranges);
        EXPECT_TRUE(draw.usedUp());
    }
}

// Reads a prompt back into its numbers and operators; empty when it has
// another shape.
std::vector<std::string> tokens(const std::string& prompt)
{
    // The signs are written as alternatives and not as a bracketed set, because a regex over char
    // works on single bytes and each sign takes several in UTF-8.
    static const std::regex token("\\d+|\\+|\u2212|\u00D7");
    std::vector<std::string> out;
    std::string rebuilt;
    for (auto it = std::sregex_iterator(prompt.begin(), prompt.end(), token); it != std::sregex_iterator(); ++it) {
        // The tokens are joined again with single spaces and compared with the prompt at the end.
        // The search skips text it can't match, so without this step a stray character would go
        // unnoticed; "4+9" is turned away too, since it rebuilds as "4 + 9".
        rebuilt += (rebuilt.empty() ? "" : " ") + it->str();
        out.push_back(it->str());
    }
    return rebuilt == prompt ? out : std::vector<std::string>{};
}

// Both ends count as inside. The text must start with a number, as std::stoi throws otherwise.
bool within(const std::string& number, int low, int high)
{
    const int value = std::stoi(number);
    return value >= low && value <= high;
}

TEST(MathProblem, ManySeedsStayInsideEachLevelsFormsAndRanges)
{
    const std::string plus = "+";
    for (int difficulty = -1; difficulty <= 7; ++difficulty) {
        // Outside 1 to 5 the nearest level plays.
        const int level = MissionDifficulty(difficulty).value();
        std::set<std::string> formsSeen;
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            // The factor is far larger than the spread of the offsets, which run from 9 to 17, so
            // no two passes of these loops share an engine seed. Adding 10 keeps the offset
            // positive before the cast to unsigned.
            SeededDraw draw(seed * 7919 + static_cast<std::uint64_t>(difficulty + 10));
            const MathProblem p = MathProblem::single(difficulty, draw);
            SCOPED_TRACE(p.prompt);
            const std::vector<std::string> t = tokens(p.prompt);
            // An unexpected shape has to end the test here, because the code below indexes into
            // the tokens.
            ASSERT_FALSE(t.empty());
            EXPECT_GE(p.answer, 0);
            // The largest answer at any level is 29 * 12 + 19 * 9 = 348 + 171 = 519, from two
            // added products at level 5.
            EXPECT_LE(p.answer, 519);
            const auto n = [&t](std::size_t i) { return std::stoi(t[i]); };
            switch (level) {
            case 1:
                ASSERT_EQ(t.size(), 3u);
                EXPECT_EQ(t[1], plus);
                EXPECT_TRUE(within(t[0], 1, 9) && within(t[2], 1, 9));
                EXPECT_EQ(p.answer, n(0) + n(2));
                formsSeen.insert(t[1]);
                break;
            case 2:
                ASSERT_EQ(t.size(), 3u);
                // The second number is bounded by the first for sums as well as differences, so
                // the test uses the first number itself as the upper limit.
                EXPECT_TRUE(within(t[0], 10, 30) && within(t[2], 1, n(0)));
                EXPECT_EQ(p.answer, t[1] == plus ? n(0) + n(2) : n(0) - n(2));
                EXPECT_TRUE(t[1] == plus || t[1] == minusSign);
                formsSeen.insert(t[1]);
                break;
            case 3:
                ASSERT_EQ(t.size(), 3u);
                EXPECT_EQ(t[1], timesSign);
                EXPECT_TRUE(within(t[0], 3, 13) && within(t[2], 3, 13));
                EXPECT_EQ(p.answer, n(0) * n(2));
                formsSeen.insert(t[1]);
                break;
            case 4:
                ASSERT_EQ(t.size(), 5u);
                EXPECT_EQ(t[1], timesSign);
                EXPECT_TRUE(within(t[0], 13, 29) && within(t[2], 4, 9) && within(t[4], 6, 40));
                // Any sign other than plus is taken as minus here, so a wrong operator would show
                // up as an answer that doesn't match.
                EXPECT_EQ(p.answer, t[3] == plus ? n(0) * n(2) + n(4) : n(0) * n(2) - n(4));
                formsSeen.insert(t[3]);
                break;
            default: {
                ASSERT_EQ(t.size(), 7u);
                EXPECT_EQ(t[1], timesSign);
                EXPECT_EQ(t[5], timesSign);
                const int first = n(0) * n(2);
                const int second = n(4) * n(6);
                // A sum keeps the order in which its products were drawn, so just one layout of
                // ranges is accepted.
                if (t[3] == plus) {
                    EXPECT_TRUE(within(t[0], 12, 29) && within(t[2], 4, 12) && within(t[4], 6, 19)
                                && within(t[6], 3, 9));
                    EXPECT_EQ(p.answer, first + second);
                } else {
                    // Either product may come first; the larger one always does.
                    const bool abFirst =
                        within(t[0], 12, 29) && within(t[2], 4, 12) && within(t[4], 6, 19) && within(t[6], 3, 9);
                    // This is the swapped layout, with the second pair's ranges in front. "19 × 9
                    // − 12 × 4" fits it but not the other one, since 12 is above the 9 allowed for
                    // the last factor there.
                    const bool cdFirst =
                        within(t[0], 6, 19) && within(t[2], 3, 9) && within(t[4], 12, 29) && within(t[6], 4, 12);
                    EXPECT_TRUE(abFirst || cdFirst);
                    EXPECT_GE(first, second);
                    EXPECT_EQ(p.answer, first - second);
                }
                formsSeen.insert(t[3]);
            }
            }
        }
        // Both forms of a two-form level turn up.
        const std::size_t forms = level == 1 || level == 3 ? 1 : 2;
        // With 400 seeds and a coin choosing the sign, a missing form points to a choice that
        // isn't being made, not to bad luck.
        EXPECT_EQ(formsSeen.size(), forms) << "difficulty " << difficulty;
    }
}

TEST(MathProblem, TheSameDrawsGiveTheSameSeries)
{
    // Two separate engines with one seed are needed, because a single one would move on between
    // the two series.
    SeededDraw first(42);
    SeededDraw second(42);
    EXPECT_EQ(MathMission::problemsFor(5, first), MathMission::problemsFor(5, second));
}

TEST(MathMission, ProblemCountIsOneMoreThanTheClampedDifficulty)
{
    const std::vector<std::pair<int, int>> counts = {{-4, 2}, {0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {9, 6}};
    for (const auto& [difficulty, count] : counts) {
        SeededDraw draw(1);
        EXPECT_EQ(MathMission::problemCount(difficulty), count) << difficulty;
        EXPECT_EQ(MathMission::problemsFor(difficulty, draw).size(), static_cast<std::size_t>(count)) << difficulty;
    }
    SeededDraw draw(1);
    // A count of zero or less gives an empty list instead of being raised to a minimum, unlike the
    // difficulty.
    EXPECT_TRUE(MathProblem::make(0, 3, draw).empty());
    EXPECT_TRUE(MathProblem::make(-2, 3, draw).empty());
}

TEST(MathMission, JudgeWaitsRejectsOrSolves)
{
    struct Case {
        const char* entry;
        int answer;
        MathVerdict verdict;
    };
    // An entry is judged once it has as many digits as the answer. So "0" still waits for 27
    // although it can't lead there, and "07" is then rejected. An entry that is too long is wrong,
    // even one of twenty digits that would overflow an int, while text with anything but digits
    // just waits.
    const std::vector<Case> cases = {
        {"", 7, MathVerdict::waiting},     {"7", 7, MathVerdict::solved},
        {"0", 7, MathVerdict::wrong},      {"2", 23, MathVerdict::waiting},
        {"24", 23, MathVerdict::wrong},    {"23", 23, MathVerdict::solved},
        {"0", 0, MathVerdict::solved},     {"1", 0, MathVerdict::wrong},
        {"0", 27, MathVerdict::waiting},   {"07", 27, MathVerdict::wrong},
        {"51", 519, MathVerdict::waiting}, {"518", 519, MathVerdict::wrong},
        {"5190", 519, MathVerdict::wrong}, {"99999999999999999999", 519, MathVerdict::wrong},
        {"-7", 7, MathVerdict::waiting},   {"7a", 7, MathVerdict::waiting},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeMathEntry(c.entry, c.answer), c.verdict) << '"' << c.entry << "\" for " << c.answer;
}

class MathMissionFlow : public ::testing::Test {
protected:
    // Builds a mission from bare answers with a dummy prompt. The mission refers to the fixture's
    // sounds and its callback to the report list, so it must not outlive the fixture.
    MathMission mission(std::vector<int> answers)
    {
        std::vector<MathProblem> problems;
        for (int answer : answers)
            problems.push_back({"?", answer});
        return MathMission(std::move(problems), sounds, [this](MissionOutcome outcome) { reports.push_back(outcome); });
    }
    // Types one digit at a time, and the mission judges after each. A longer string can therefore
    // be cleared or solved partway through.
    void type(MathMission& m, const std::string& digits)
    {
        for (char digit : digits)
            m.typeDigit(digit - '0');
    }

    FakeEffectSounds sounds;
    std::vector<MissionOutcome> reports;
};

TEST_F(MathMissionFlow, AWrongDigitSoundsShakesAndClears)
{
    // The second problem keeps the mission going, so index 0 at the end shows that the mistake
    // didn't move it on.
    MathMission m = mission({7, 5});
    type(m, "0");
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::wrong);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
    EXPECT_TRUE(m.shake());
    EXPECT_EQ(m.entry(), "");
    EXPECT_EQ(m.entryLine(), "?");
    EXPECT_EQ(m.index(), 0u);

    // Every wrong answer flips the shake again.
    type(m, "1");
    EXPECT_FALSE(m.shake());
    EXPECT_TRUE(reports.empty());
}

TEST_F(MathMissionFlow, ATwoDigitAnswerWaitsForItsSecondDigit)
{
    MathMission m = mission({23, 5});
    type(m, "2");
    EXPECT_EQ(m.entry(), "2");
    EXPECT_EQ(m.entryLine(), "2");
    EXPECT_TRUE(sounds.played.empty());
    // "24" has the length of 23 and differs, so the second digit triggers the rejection and the
    // whole entry goes, not just the 4.
    type(m, "4");
    EXPECT_EQ(sounds.sounds(), std::vector<AppSound>{AppSound::wrong});
    EXPECT_EQ(m.entry(), "");
    type(m, "23");
    EXPECT_EQ(m.index(), 1u);
    EXPECT_EQ(m.entry(), "");
    // The mistake before it doesn't use up a step: the first solved problem still plays the first
    // of the climbing sounds.
    EXPECT_EQ(sounds.sounds(), (std::vector<AppSound>{AppSound::wrong, AppSound::right1}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(MathMissionFlow, TheLastAnswerReportsAndReportsAgainWhenEnteredAgain)
{
    // An answer of 0 is solved by a single zero, so it must not be confused with an empty entry.
    MathMission m = mission({0, 12, 7});
    type(m, "0");
    type(m, "12");
    EXPECT_EQ(m.index(), 2u);
    EXPECT_EQ(sounds.sounds(), (std::vector<AppSound>{AppSound::right1, AppSound::right2}));

    type(m, "7");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extraClicks, 0);
    // After the last answer the index stays put and the entry is emptied. The current problem
    // therefore remains valid, and typing 7 again is judged afresh and reports a second time.
    EXPECT_EQ(m.index(), 2u);
    EXPECT_EQ(m.current()->answer, 7);
    EXPECT_EQ(m.entry(), "");
    // The final success makes no sound of its own.
    EXPECT_EQ(sounds.played.size(), 2u);

    type(m, "7");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(MathMissionFlow, ClearingAndErasingNeverJudge)
{
    MathMission m = mission({123});
    type(m, "12");
    m.deleteLast();
    EXPECT_EQ(m.entry(), "1");
    m.clear();
    EXPECT_EQ(m.entry(), "");
    // Both calls now meet an empty entry and must leave it empty.
    m.deleteLast();
    m.clear();
    EXPECT_EQ(m.entry(), "");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(m.shake());
}

TEST_F(MathMissionFlow, AFullEntryIgnoresFurtherDigits)
{
    // The answer has seven digits but an entry holds at most six, so it never reaches the length
    // at which it would be judged. The seventh digit is dropped without a sound.
    MathMission m = mission({9999999});
    type(m, "1234567");
    EXPECT_EQ(m.entry(), "123456");
    EXPECT_TRUE(sounds.played.empty());
    m.typeDigit(10);
    m.typeDigit(-1);
    // While the entry is full, 10 and -1 would be dropped for lack of room anyway. Erasing one
    // digit makes room, so the next call shows that 10 is refused for its value.
    m.deleteLast();
    m.typeDigit(10);
    EXPECT_EQ(m.entry(), "12345");
}

TEST_F(MathMissionFlow, KeysTypeDigitsEraseOrPassOn)
{
    // Three digits leave room to type two without being judged.
    MathMission m = mission({555});
    EXPECT_TRUE(m.keyPressed("5", MathKey::other));
    // A held key repeats, each repeat typed and judged.
    EXPECT_TRUE(m.keyPressed("5", MathKey::other));
    EXPECT_EQ(m.entry(), "55");
    EXPECT_TRUE(m.keyPressed("", MathKey::backspace));
    EXPECT_EQ(m.entry(), "5");
    EXPECT_TRUE(m.keyPressed("", MathKey::forwardDelete));
    EXPECT_EQ(m.entry(), "");
    // Erasing an empty entry changes nothing, yet the key still counts as handled.
    EXPECT_TRUE(m.keyPressed("", MathKey::backspace));
    m.typeDigit(4);
    // The delete character, 0x7F, erases when it arrives as text, even though the key itself is
    // not named as backspace.
    EXPECT_TRUE(m.keyPressed("\x7f", MathKey::other));
    EXPECT_EQ(m.entry(), "");

    // False tells the caller that the key wasn't used. Only one ASCII digit is accepted, so "55"
    // is refused as too long and U+0665, an Arabic-Indic five, although it is a digit.
    for (const char* text : {"a", "", "55", "\u0665", " "})
        EXPECT_FALSE(m.keyPressed(text, MathKey::other)) << text;
    EXPECT_EQ(m.entry(), "");
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(MathMissionFlow, WithoutProblemsNothingIsJudged)
{
    // With an empty list there is no current problem, so the typed digit has nothing to be
    // compared with and must bring neither a sound nor a report.
    MathMission m = mission({});
    type(m, "0");
    EXPECT_EQ(m.current(), nullptr);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace quellora::testing
