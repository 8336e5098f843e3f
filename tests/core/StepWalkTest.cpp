/*
 * These tests step a highlight through a small strip by hand and by a virtual repeating timer,
 * then check the wording and motions of two explainers. The walk tests read the result back as a
 * current index, as on or past flags, and as the ring fill derived from those two flags. The
 * explainer tests flatten the same content into one spoken sentence, so captions, their order and
 * the closing note are checked together.
 */
#include "core/design/StepWalk.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace quellora::design {
namespace {

TEST(StepWalk, WalksOneStepPerTickAndWraps)
{
    testing::VirtualTime time(TimePoint{});
    StepWalk walk(3);
    auto timer = time.repeating(Millis(StepWalk::tickMillis), [&] { walk.tick(); });
    EXPECT_EQ(walk.current(), 0);
    // The advances add up to 1600, 3200 and 4800 ms. With three steps the highlight must go 0, 1,
    // 2 and then back to 0.
    time.advance(Millis(1600));
    EXPECT_EQ(walk.current(), 1);
    time.advance(Millis(1600));
    EXPECT_EQ(walk.current(), 2);
    time.advance(Millis(1600));
    EXPECT_EQ(walk.current(), 0);
}

TEST(StepWalk, PinFreezesTheHighlightAndReleasingResumes)
{
    StepWalk walk(3, 1);
    EXPECT_TRUE(walk.isOn(1));
    EXPECT_TRUE(walk.isPast(0));
    EXPECT_FALSE(walk.isPast(2));
    EXPECT_FALSE(walk.tick());
    EXPECT_EQ(walk.current(), 1);
    // The tick refused under the pin must leave no trace: release shows step 0, not the pinned 1
    // or a step after it.
    walk.setPinned(std::nullopt);
    EXPECT_EQ(walk.current(), 0);
    walk.tick();
    EXPECT_EQ(walk.current(), 1);
}

TEST(StepWalk, PinOutsideTheSteps)
{
    // Pins may lie outside 0 to 2. Here 3 puts every step in the past, with full rings, and -1
    // puts every step ahead, at the 0.15 fill.
    StepWalk above(3, 3);
    StepWalk below(3, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(above.isOn(i));
        EXPECT_TRUE(above.isPast(i));
        EXPECT_DOUBLE_EQ(timerRingFill(above.isOn(i), above.isPast(i)), 1.0);
        EXPECT_FALSE(below.isOn(i));
        EXPECT_FALSE(below.isPast(i));
        EXPECT_DOUBLE_EQ(timerRingFill(below.isOn(i), below.isPast(i)), 0.15);
    }
}

TEST(StepWalk, EmptyStripIgnoresTicks)
{
    StepWalk walk(0);
    EXPECT_FALSE(walk.tick());
    EXPECT_EQ(walk.current(), 0);
}

TEST(Explainers, IdleGuardSteps)
{
    const auto content = idleGuardExplainer(45);
    ASSERT_EQ(content.steps.size(), 3u);
    EXPECT_EQ(content.steps[0].caption, "No mouse, no keys");
    EXPECT_EQ(content.steps[0].motion, ExplainerStep::Motion::asleep);
    EXPECT_EQ(content.steps[1].caption, "45 minutes");
    EXPECT_EQ(content.steps[1].motion, ExplainerStep::Motion::timer);
    EXPECT_EQ(content.steps[2].caption, "Your alarm rings");
    EXPECT_EQ(content.steps[2].motion, ExplainerStep::Motion::ring);
    EXPECT_EQ(explainerSpokenText(content),
              "No mouse, no keys, then 45 minutes, then Your alarm rings. Only during the hours you pick.");
}

TEST(Explainers, NoWayOutPutsTheLidStepInFront)
{
    EXPECT_EQ(noWayOutExplainer(false).steps.size(), 2u);
    const auto withLid = noWayOutExplainer(true);
    ASSERT_EQ(withLid.steps.size(), 3u);
    EXPECT_EQ(withLid.steps[0].caption, "Lid closed");
    EXPECT_EQ(withLid.steps[1], noWayOutExplainer(false).steps[0]);
    EXPECT_EQ(explainerSpokenText(withLid), "Lid closed, then Sound off, then It still rings. Until the mission is done.");
    // Without a closing note the text ends at the last caption, with no full stop.
    EXPECT_EQ(explainerSpokenText({{{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}}, std::nullopt}),
              "A, then B, then C");
}

} // namespace
} // namespace quellora::design
