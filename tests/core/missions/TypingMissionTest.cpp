// The typing mission picks a phrase of the difficulty's list and is solved by
// typing it exactly, letter case aside; text typed past the phrase is cut back.
#include "core/missions/TypingMission.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

// Replaces the random draw with a preset position and records the count passed to each call. The
// position is returned unchecked, so a test can also hand out one beyond the list.
class FixedDraw final : public TypingDraw {
public:
    explicit FixedDraw(std::size_t pick) : m_pick(pick) {}
    std::size_t index(std::size_t count) override
    {
        counts.push_back(count);
        return m_pick;
    }
    std::vector<std::size_t> counts;

private:
    std::size_t m_pick;
};

TEST(TypingMission, EachDifficultyHasItsListAndTitle)
{
    struct Case {
        int difficulty;
        std::size_t size;
        std::string_view first;
        std::string_view title;
    };
    const std::string_view passage = "Success is the sum of small efforts, repeated day in and day out, until the "
                                     "snooze button finally gives up on you.";
    const std::vector<Case> cases = {
        {-3, 8, "Rise and shine", "Type to Wake"}, // outside 1 to 5: the nearest level
        {0, 8, "Rise and shine", "Type to Wake"},
        {1, 8, "Rise and shine", "Type to Wake"},
        {2, 8, "The sun is up already", "Type to Wake"},
        {3, 6, "Discipline beats motivation every single time", "Type the Sentence"},
        {4, 5, "A goal without a plan is only a wish, so begin now.", "Type the Quote"},
        {5, 5, passage, "Type the Passage"},
        {6, 5, passage, "Type the Passage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        const auto list = TypingMission::phrases(c.difficulty);
        // The size is asserted before front() is read, as front() on an empty list would be
        // undefined.
        ASSERT_EQ(list.size(), c.size);
        EXPECT_EQ(list.front(), c.first);
        EXPECT_EQ(TypingMission::title(c.difficulty), c.title);
    }
    EXPECT_EQ(TypingMission::phrases(1).back(), "Out of bed");
    EXPECT_EQ(TypingMission::phrases(4).back(), "The hardest part of any morning is the first ten minutes.");
    EXPECT_EQ(TypingMission::phrases(5).back(),
              "Wake up, beautiful disaster; the coffee is brewing, the day is waiting, and frankly, the bed has had "
              "quite enough of you.");
}

TEST(TypingMission, ThePickDrawsAPositionInTheDifficultysList)
{
    for (std::size_t pick = 0; pick < 6; ++pick) {
        FixedDraw draw(pick);
        EXPECT_EQ(TypingMission::pickPhrase(3, draw), TypingMission::phrases(3)[pick]);
        // One recorded count of 6 shows that a pick makes a single draw and passes the size of the
        // difficulty's list.
        EXPECT_EQ(draw.counts, std::vector<std::size_t>{6});
    }
    FixedDraw outOfRange(99);
    // The list has eight phrases, so position 99 is out of range and the last phrase is taken.
    EXPECT_EQ(TypingMission::pickPhrase(1, outOfRange), "Out of bed");
}

class TypingFlow : public ::testing::Test {
protected:
    // The callback captures the fixture and not the mission, so the mission can be returned by
    // value.
    TypingMission mission(std::string phrase)
    {
        return TypingMission(std::move(phrase), [this](MissionOutcome outcome) { reports.push_back(outcome); });
    }
    // Reduces the runs to their marks; the tests below rely on one run per character of the
    // phrase.
    std::vector<TypingMark> marks(const TypingMission& m)
    {
        std::vector<TypingMark> out;
        for (const TypingRun& run : m.runs())
            out.push_back(run.mark);
        return out;
    }

    std::vector<MissionOutcome> reports;
};

TEST_F(TypingFlow, ThePhraseInOtherLetterCaseSolves)
{
    for (const char* typed : {"RISE AND SHINE", "rise and shine", "rIsE aNd ShInE"}) {
        reports.clear();
        TypingMission m = mission("Rise and shine");
        m.edit(typed);
        ASSERT_EQ(reports.size(), 1u) << typed;
        EXPECT_EQ(reports[0].extraClicks, 0);
    }
}

TEST_F(TypingFlow, PunctuationAndSpacesMustMatch)
{
    // One mission takes all the edits, because edit() receives the whole text and replaces what
    // was typed before. The third attempt has a doubled space and lacks another, so it is as long
    // as the phrase and still must not match.
    TypingMission m = mission("Just five more minutes, no");
    for (const char* typed : {"Just five more minutes no", "Just five more minutes. no", "Just five  more minutes,no",
                              "Just five more minutes, n"})
        m.edit(typed);
    EXPECT_TRUE(reports.empty());
    m.edit("just five more minutes, no");
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TypingFlow, TextPastThePhraseIsCutBackAndStillSolves)
{
    TypingMission m = mission("Out of bed");
    m.edit("OUT OF BED!");
    // Eleven characters are cut to the phrase's ten, and the user's own capitals are kept.
    EXPECT_EQ(m.typed(), "OUT OF BED");
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(m.counter(), "10 / 10");

    // Typing past the end again is cut back to the same text, and reports again.
    m.edit("OUT OF BEDx");
    EXPECT_EQ(m.typed(), "OUT OF BED");
    EXPECT_EQ(reports.size(), 2u);
    // No change, no report.
    m.edit("OUT OF BED");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(TypingFlow, AnEditThatBreaksAndRestoresTheMatchReportsAgain)
{
    // A solved mission keeps accepting edits. Erasing the last letter ends the match without a
    // report, and typing it again counts as a new solve.
    TypingMission m = mission("Up and at it");
    m.edit("Up and at it");
    m.edit("Up and at i");
    EXPECT_EQ(reports.size(), 1u);
    m.edit("Up and at it");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(TypingFlow, AWrongCharacterIsMarkedAndCountedUntilErased)
{
    TypingMission m = mission("Good");
    // With nothing typed, the first character is the next one and the rest lie ahead.
    EXPECT_EQ(marks(m),
              (std::vector<TypingMark>{TypingMark::next, TypingMark::ahead, TypingMark::ahead, TypingMark::ahead}));
    EXPECT_EQ(m.counter(), "0 / 4");

    m.edit("gx");
    // The "g" matches "G" because case is ignored, "x" is wrong against "o", and the next position
    // moves on past the mistake.
    EXPECT_EQ(marks(m), (std::vector<TypingMark>{TypingMark::typedRight, TypingMark::typedWrong, TypingMark::next,
                                                 TypingMark::ahead}));
    // The counter includes wrong characters, so "gx" counts as 2.
    EXPECT_EQ(m.counter(), "2 / 4");
    // The run shows the phrase's own character, "o", and not the "x" typed in its place.
    EXPECT_EQ(m.runs()[1].character, "o");

    m.edit("g");
    EXPECT_EQ(marks(m), (std::vector<TypingMark>{TypingMark::typedRight, TypingMark::next, TypingMark::ahead,
                                                 TypingMark::ahead}));
    EXPECT_EQ(m.counter(), "1 / 4");
    EXPECT_TRUE(reports.empty());
}

TEST_F(TypingFlow, CharactersAreCountedAsTheUserSeesThem)
{
    TypingMission m = mission("Out of bed");
    // An accented letter (e + combining acute), a toned emoji, a flag and a
    // joined family are one character each.
    for (const char* second : {"e\u0301", "\U0001F44D\U0001F3FD", "\U0001F1E9\U0001F1EA",
                               "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\r\n"}) {
        m.edit(std::string("O") + second);
        // "O" and one visible character make 2, however many code points that character has. The
        // joined family has five, and a carriage return with its line feed also counts as one.
        EXPECT_EQ(m.counter(), "2 / 10") << second;
        EXPECT_EQ(marks(m)[1], TypingMark::typedWrong);
        EXPECT_EQ(marks(m)[2], TypingMark::next);
    }
    // Two flags side by side stay two.
    m.edit("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7");
    // The four regional indicators pair up into two flags, so the text is neither one character
    // nor four.
    EXPECT_EQ(m.counter(), "2 / 10");

    // The cut never splits a character: the last one keeps its mark.
    m.edit("Out of bed\u0301!");
    EXPECT_EQ(m.typed(), "Out of bed\u0301");
    // The accent joins the "d" into a tenth character that differs from the plain letter. The text
    // is full length but wrong, so it does not report.
    EXPECT_EQ(marks(m)[9], TypingMark::typedWrong);
    EXPECT_TRUE(reports.empty());

    // A broken byte counts as one character and never matches.
    m.edit("Out of be\xff");
    EXPECT_EQ(m.counter(), "10 / 10");
    // Nine right characters and the stray byte fill the counter to 10 / 10, which shows that a
    // full count alone does not solve the mission.
    EXPECT_EQ(marks(m)[9], TypingMark::typedWrong);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TypingFlow, EveryListedPhrasePastedWholeSolvesAtOnce)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        for (std::string_view phrase : TypingMission::phrases(difficulty)) {
            reports.clear();
            TypingMission m = mission(std::string(phrase));
            // Runs are counted per character but size() counts bytes, so this holds while the
            // listed phrases are plain ASCII. A phrase with a typographic quote or an accent would
            // fail here.
            EXPECT_EQ(m.runs().size(), phrase.size());
            m.edit(std::string(phrase));
            EXPECT_EQ(reports.size(), 1u) << phrase;
        }
    }
}

} // namespace
} // namespace quellora::testing
