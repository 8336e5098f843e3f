/*
 * Pushes one home card look after another through the hooks and reads back what the drawing made
 * of each. hooks.make builds the drawing under the card, hooks.update hands it a look, and the
 * checks read the resulting Duzav from the drawing, its live form and its still form. One look
 * object is reused, so each later update differs from the last only in the fields assigned just
 * before it.
 */
#include "ui/companion/HomeCompanion.h"
#include "support/VirtualTime.h"
#include "ui/companion/DuzavView.h"
#include "ui/companion/LiveDuzav.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellora::ui {
namespace {

// The home card's look reaches the companion's own drawing, which never takes
// the card's presses.
TEST(HomeCompanion, TheCardsLookDrivesTheCompanionsDrawing)
{
    const CompanionHooks hooks = homeCompanionHooks();
    QWidget card;
    const testing::VirtualTime clock(TimePoint(Millis(1'000'000)));
    AnimationDriver animation;
    QWidget* drawing = hooks.make(&card, clock, animation);
    auto* view = qobject_cast<HomeCompanionDrawing*>(drawing);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));

    int gazeAsked = 0;
    HomeCompanionLook look;
    look.stage = 5;
    look.wilted = true;
    look.mood = home::HomeMood::asleep;
    look.animated = true;
    look.frameRate = 15;
    look.daylight = true;
    look.drowsy = true;
    look.gaze = [&gazeAsked] {
        ++gazeAsked;
        return QPointF(0.25, -0.5);
    };
    hooks.update(drawing, look);
    const Duzav& shown = view->duzav();
    EXPECT_EQ(shown.stage, 5);
    EXPECT_TRUE(shown.wilted);
    EXPECT_EQ(shown.mood, DuzavMood::asleep);
    EXPECT_TRUE(shown.animated);
    EXPECT_EQ(shown.frameRate, 15);
    // The look above never sets lively; the companion must come out lively without being told.
    EXPECT_TRUE(shown.lively);
    EXPECT_TRUE(shown.daylight);
    EXPECT_TRUE(shown.drowsy);
    ASSERT_TRUE(shown.gaze);
    EXPECT_EQ(shown.gaze(), (design::Point{0.25, -0.5}));
    // The update passes the gaze on without asking it: the check above makes the first call, and a
    // reading taken during the update would make this 2.
    EXPECT_EQ(gazeAsked, 1);
    // Animated, the layered live form shows; still, the plain drawing.
    EXPECT_TRUE(view->isLive());
    EXPECT_EQ(view->live()->duzav().stage, 5);

    look.gaze = nullptr;
    look.mood = home::HomeMood::happy;
    hooks.update(drawing, look);
    EXPECT_FALSE(view->duzav().gaze);
    EXPECT_EQ(view->duzav().mood, DuzavMood::happy);

    look.animated = false;
    hooks.update(drawing, look);
    EXPECT_FALSE(view->isLive());
    EXPECT_TRUE(view->live()->isHidden());
    EXPECT_FALSE(view->still()->isHidden());
    EXPECT_FALSE(view->still()->duzav().animated);
}

} // namespace
} // namespace quellora::ui
