/*
 * Checks the rules that turn the state of a ringing session into what its screen shows. Plain
 * functions take the phase and a few flags and return a content kind, a look, a marker or a text,
 * so no session has to be started. The larger rule sets are written as tables in which one row
 * differs from its neighbour in few fields, which shows the condition that wins when several
 * apply.
 */
#include "core/ringing/RingScreenContent.h"
#include "core/ringing/AwakeCheckText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace quellora::ringing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

TEST(RingScreenContent, ContentFollowsTheFirstMatchingRow)
{
    struct Case {
        RingContentInputs inputs;
        RingContent expected;
    };
    // Rows are filled by position: the phase, three evolution flags, then isInteractive. Evolution
    // needs the first and third flag set and the second clear, and it wins even without
    // interaction. The plain celebration and the awake check fall back to celebrationAmbient when
    // isInteractive is false, while the prayer and the main column stay as they are.
    const Case cases[] = {
        {{Phase::celebration, true, false, true, true}, RingContent::evolution},
        {{Phase::celebration, true, false, true, false}, RingContent::evolution},
        // No start yet, or already finished: the celebration itself.
        {{Phase::celebration, true, false, false, true}, RingContent::celebration},
        {{Phase::celebration, true, true, true, true}, RingContent::celebration},
        {{Phase::celebration, false, false, true, false}, RingContent::celebrationAmbient},
        // An evolution flag outside the celebration changes nothing.
        {{Phase::prayer, true, false, true, true}, RingContent::prayer},
        {{Phase::prayer, false, false, false, false}, RingContent::prayer},
        {{Phase::awakeCheck, false, false, false, true}, RingContent::awakeCheck},
        {{Phase::awakeCheck, false, false, false, false}, RingContent::celebrationAmbient},
        {{Phase::gentle, false, false, false, true}, RingContent::mainColumn},
        {{Phase::ringing, true, false, true, false}, RingContent::mainColumn},
        {{Phase::hardcoreCheck, false, false, false, true}, RingContent::mainColumn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ringContent(c.inputs), c.expected) << static_cast<int>(c.inputs.phase) << " interactive "
                                                     << c.inputs.isInteractive;
}

TEST(RingScreenContent, MissionAreaVideoAndPreviewBar)
{
    // The flag chooses between mission and ambient while ringing. The hardcore check gets the
    // gentle content even with the flag set.
    EXPECT_EQ(missionAreaContent(Phase::ringing, true), MissionAreaContent::mission);
    EXPECT_EQ(missionAreaContent(Phase::ringing, false), MissionAreaContent::ambient);
    EXPECT_EQ(missionAreaContent(Phase::gentle, false), MissionAreaContent::gentle);
    EXPECT_EQ(missionAreaContent(Phase::hardcoreCheck, true), MissionAreaContent::gentle);

    EXPECT_TRUE(showsVideo(Phase::ringing, true, true, true));
    // This row and the next three each change one argument of the passing case above, so each
    // condition alone is enough to hide the video.
    EXPECT_FALSE(showsVideo(Phase::ringing, false, true, true)); // other displays: clock block
    EXPECT_FALSE(showsVideo(Phase::ringing, true, false, true)); // video failed
    EXPECT_FALSE(showsVideo(Phase::ringing, true, true, false)); // left the stage
    EXPECT_FALSE(showsVideo(Phase::gentle, true, true, true));

    // The preview bar stays through the prayer but not the celebration, and each of the two flags
    // can hide it alone.
    EXPECT_TRUE(showsPreviewBar(Phase::ringing, true, true));
    EXPECT_TRUE(showsPreviewBar(Phase::prayer, true, true));
    EXPECT_FALSE(showsPreviewBar(Phase::celebration, true, true));
    EXPECT_FALSE(showsPreviewBar(Phase::ringing, false, true));
    EXPECT_FALSE(showsPreviewBar(Phase::ringing, true, false));
}

TEST(RingScreenContent, DawnLookFollowsTheSunriseSetting)
{
    // With the first argument false the progress of 0.7 is ignored and the look is fixed. With it
    // true the progress passes through, 0.3 staying 0.3, until the celebration lifts it to 1.0.
    EXPECT_EQ(dawnLook(false, Phase::ringing, 0.7), (DawnLook{0.12, 0.0}));
    EXPECT_EQ(dawnLook(false, Phase::celebration, 0.7), (DawnLook{0.12, 0.0}));
    EXPECT_EQ(dawnLook(true, Phase::gentle, 0.3), (DawnLook{0.3, 1.0}));
    EXPECT_EQ(dawnLook(true, Phase::celebration, 0.3), (DawnLook{1.0, 1.0}));
}

TEST(RingScreenContent, PhaseBarMarkerAndLabel)
{
    EXPECT_EQ(phaseMarker(Phase::gentle, false), PhaseMarker::gentleDot);
    EXPECT_EQ(phaseMarker(Phase::ringing, false), PhaseMarker::ringingDot);
    EXPECT_EQ(phaseMarker(Phase::hardcoreCheck, false), PhaseMarker::ringingDot);
    // The speaker follows the quiet hold alone, even in the gentle phase.
    EXPECT_EQ(phaseMarker(Phase::gentle, true), PhaseMarker::speakerSlash);

    struct Case {
        PhaseLabelInputs inputs;
        const char* expected;
    };
    // The phase is judged first, then the quiet hold, then the trigger. The gentle row with the
    // hold set therefore keeps its gentle label, although the marker for the same state is the
    // speaker. The last two numbers are the minutes before the alarm and the idle minutes, and
    // each shows up in its own label only.
    const Case cases[] = {
        {{Phase::gentle, false, Trigger::scheduled, 10, 0}, "Gentle wake · 10 min before"},
        {{Phase::gentle, true, Trigger::idleGuard, 5, 30}, "Gentle wake · 5 min before"},
        {{Phase::ringing, true, Trigger::idleGuard, 5, 30}, "Quiet while you solve"},
        {{Phase::ringing, false, Trigger::idleGuard, 5, 30}, "Idle guard · nothing touched for 30 min"},
        {{Phase::ringing, false, Trigger::scheduled, 5, 30}, "Alarm ringing"},
        {{Phase::hardcoreCheck, false, Trigger::scheduled, 5, 0}, "Alarm ringing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phaseLabel(c.inputs), c.expected);
}

TEST(AwakeCheckText, SaysTheFullFiveMinutesOrWhatIsLeftRoundedDown)
{
    using namespace std::chrono_literals;
    // An absent window reads as the full five minutes. Whole minutes are cut, so 90 s says 1
    // minute, in the singular, and anything below 60 s gets its own wording instead of 0 minutes.
    const struct {
        std::optional<Millis> window;
        const char* message;
    } cases[] = {
        {std::nullopt, "No answer in 5 minutes, and it rings again."},
        {Millis(5min), "No answer in 5 minutes, and it rings again."},
        {Millis(4min + 59s), "No answer in 4 minutes, and it rings again."},
        {Millis(2min), "No answer in 2 minutes, and it rings again."},
        {Millis(1min + 30s), "No answer in 1 minute, and it rings again."},
        {Millis(59s), "No answer in under a minute, and it rings again."},
        {Millis(0), "No answer in under a minute, and it rings again."},
    };
    // The -1 in the failure output marks an absent window, which no row's real length can be
    // confused with.
    for (const auto& c : cases)
        EXPECT_EQ(awakeCheckMessage(c.window), c.message) << (c.window ? c.window->count() : -1) << " ms";
}

} // namespace
} // namespace quellora::ringing
