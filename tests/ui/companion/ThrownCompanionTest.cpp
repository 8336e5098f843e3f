/*
 * Drives a companion that is dragged off the home screen, thrown, clicked and sent home, with
 * virtual time in place of the clock. The fixture joins a CompanionToss, which holds the motion,
 * to a ThrownCompanion overlay that draws it and takes the mouse above a widget counting the
 * presses that get through. Tests start with pickUpFromHome, then usually end the drag and let the
 * motion settle before they look at the resting state. The last part checks the cache of still
 * pictures by itself.
 */
#include "ui/companion/ThrownCompanion.h"

#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "ui/companion/LiveDuzav.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>

#include <memory>

namespace quellora::ui {
namespace {

// Stands for the home screen's content under the overlay.
class ScreenBelow : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // Counts without passing the event on, so the tests can tell which presses the overlay let
    // through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The members are declared in the order they depend on each other: toss reads the time, sounds and
// buttonDown, so these come before it. The overlay comes last and is therefore destroyed first,
// while its parent host, the toss and the time still exist.
struct HomeHost : ::testing::Test {
    HomeHost()
        : toss({{time, &sounds, [this] { return uptime(); }, [](double, double high) { return high; }, [] {}},
                [this] { return buttonDown; }})
    {
        host.resize(800, 600);
        below = new ScreenBelow(&host);
        below->setGeometry(host.rect());
        host.show();
        QApplication::processEvents();
    }

    // Seconds derived from the virtual clock, starting at 100: after one frame of 16 ms it gives
    // 100.016. It moves only when a test advances the time.
    double uptime() const { return 100 + static_cast<double>((time.now() - start).count()) / 1000.0; }

    // The overlay the home screen lays over its content while the companion is out.
    void layOverlay()
    {
        // The mood is looked up at each call: one passed in wins, otherwise homeMood as it stands
        // then. A test can thus change homeMood while the overlay is up.
        overlay = std::make_unique<ThrownCompanion>(
            toss, time,
            [this](std::optional<DuzavMood> mood) {
                Duzav duzav;
                duzav.stage = 5;
                duzav.mood = mood.value_or(homeMood);
                return duzav;
            },
            &host);
        overlay->setCanvas(160);
        overlay->setRoom(QRectF(host.rect()));
        overlay->show();
        QApplication::processEvents();
    }

    void pickUpFromHome()
    {
        // The drag comes before the overlay, so the overlay is built over a companion that is
        // already out and held. Press, pointer and home all sit at (400, 300), which leaves no
        // offset between pointer and companion.
        toss.homeDragChanged({400, 300}, {400, 300}, {400, 300}, {0, 0, 800, 600}, 50);
        layOverlay();
    }

    QWindow* window() { return host.windowHandle(); }

    // Steps frame by frame and stops as soon as the motion settles; 2000 frames are at most 32
    // virtual seconds. Events are processed afterwards so that the widgets catch up before the
    // caller inspects them. False means the frames ran out first.
    bool settleWithin(int frames)
    {
        for (int k = 0; k < frames && !toss.motion().settled(); ++k)
            time.advance(Millis(16));
        QApplication::processEvents();
        return toss.motion().settled();
    }

    const TimePoint start = TimePoint(Millis(5'000'000));
    testing::VirtualTime time{start};
    testing::FakeEffectSounds sounds;
    // What the toss is told about the mouse button. Clearing it imitates a release that never
    // arrived as an event.
    bool buttonDown = true;
    DuzavMood homeMood = DuzavMood::natural;
    CompanionToss toss;
    QWidget host;
    ScreenBelow* below = nullptr;
    std::unique_ptr<ThrownCompanion> overlay;
};

TEST_F(HomeHost, DragFromHomePicksUpOncePerGesture)
{
    pickUpFromHome();
    EXPECT_TRUE(toss.detached());
    EXPECT_TRUE(toss.heldFromHome());
    EXPECT_EQ(sounds.sounds(), std::vector<AppSound>{AppSound::giggle});
    toss.homeDragEnded();
    EXPECT_FALSE(toss.heldFromHome());
    ASSERT_TRUE(settleWithin(2000));

    // A new drag from home while the companion is out: one pick-up, so the
    // grab offset holds through every change of the gesture.
    const design::Point lying = toss.motion().position();
    toss.homeDragChanged({300, 200}, {300, 200}, {400, 300}, {0, 0, 800, 600}, 50);
    const auto offset = toss.grabOffset();
    // The offset is the companion's position less the pointer's. Were it lying at x 400, the
    // offset would be 100, and a pointer moved to 340 would put it at 440.
    EXPECT_EQ(offset.dx, lying.x - 300);
    time.advance(Millis(16));
    toss.homeDragChanged({300, 200}, {320, 210}, {400, 300}, {0, 0, 800, 600}, 50);
    time.advance(Millis(16));
    toss.homeDragChanged({300, 200}, {340, 220}, {400, 300}, {0, 0, 800, 600}, 50);
    EXPECT_EQ(toss.grabOffset(), offset);
    // The clamp keeps the 50 point radius inside the 800 point room, hence 50 to 750.
    EXPECT_NEAR(toss.motion().position().x, std::clamp(340 + offset.dx, 50.0, 750.0), 1e-9);
    // Out already: no second giggle, not held from home.
    const auto played = sounds.sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), AppSound::giggle), 1);
    EXPECT_FALSE(toss.heldFromHome());
    toss.homeDragEnded();
    // The throw kept the gesture's samples: it flies to the right.
    EXPECT_GT(toss.motion().velocity().dx, 0);
}

TEST_F(HomeHost, ThrowRestsAndSettlesIntoTheLiveCompanion)
{
    pickUpFromHome();
    toss.homeDragEnded();
    EXPECT_FALSE(toss.motion().held());
    EXPECT_EQ(overlay->live(), nullptr);
    // In flight: the still picture, turned, where the physics says.
    for (int k = 0; k < 20; ++k)
        time.advance(Millis(16));
    // The 20 frames come to 320 ms, early enough that the companion is still in the air.
    QApplication::processEvents();
    QImage flying(host.size(), QImage::Format_ARGB32_Premultiplied);
    flying.fill(Qt::black);
    overlay->render(&flying);
    gallery::keep(flying, QStringLiteral("companion-thrown-flying"));
    const design::Point at = toss.motion().position();
    EXPECT_EQ(overlay->shownPosition(), QPointF(at.x, at.y));
    // The image was filled with black, so strong red at the reported position shows that the
    // companion was painted there.
    EXPECT_GT(QColor(flying.pixel(static_cast<int>(at.x), static_cast<int>(at.y))).red(), 200);
    ASSERT_TRUE(settleWithin(2000));
    ASSERT_NE(overlay->live(), nullptr);
    EXPECT_TRUE(overlay->live()->isVisible());
    // The floor is at 600 and the radius is 50, so the centre rests at 550.
    EXPECT_NEAR(toss.motion().position().y, 550, 0.5);
    const QRect live = overlay->live()->geometry();
    EXPECT_EQ(live.size(), QSize(160, 160));
    // QRect::center works in whole pixels: a 160 pixel square from 470 to 629 gives 549, hence the
    // tolerance of one.
    EXPECT_NEAR(live.center().y(), 550, 1);
}

TEST_F(HomeHost, DragOnTheStageThrowsAndAClickHops)
{
    pickUpFromHome();
    toss.homeDragEnded();
    ASSERT_TRUE(settleWithin(2000));
    const QPoint centre(static_cast<int>(toss.motion().position().x), static_cast<int>(toss.motion().position().y));

    // A click on the resting companion hops it.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre);
    QApplication::processEvents();
    EXPECT_FALSE(toss.motion().resting());
    // Upwards is negative. No virtual time passes between the click and this check, so the
    // starting speed can be compared exactly.
    EXPECT_EQ(toss.motion().velocity().dy, -760);
    EXPECT_EQ(below->presses, 0);
    ASSERT_TRUE(settleWithin(2000));

    // A drag of a few points picks it up; letting go throws it.
    const QPoint at(static_cast<int>(toss.motion().position().x), static_cast<int>(toss.motion().position().y));
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    // A single point of movement must not count as a drag, or a slightly unsteady click would pick
    // the companion up.
    QTest::mouseMove(window(), at + QPoint(1, 0));
    EXPECT_FALSE(toss.motion().held());
    // Each step goes 30 points up in 10 ms, about 3000 points a second, so the release speed
    // checked below has ample margin.
    for (int k = 1; k <= 5; ++k) {
        time.advance(Millis(10));
        QTest::mouseMove(window(), at + QPoint(-20 * k, -30 * k));
    }
    EXPECT_TRUE(toss.motion().held());
    EXPECT_EQ(toss.motion().mood(), DuzavMood::happy);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at + QPoint(-100, -150));
    EXPECT_FALSE(toss.motion().held());
    EXPECT_LT(toss.motion().velocity().dy, -1000);
    EXPECT_EQ(below->presses, 0);
}

TEST_F(HomeHost, DoubleClickSendsItHome)
{
    pickUpFromHome();
    toss.homeDragEnded();
    ASSERT_TRUE(settleWithin(2000));
    const QPoint centre(static_cast<int>(toss.motion().position().x), static_cast<int>(toss.motion().position().y));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, centre);
    QApplication::processEvents();
    // The position jumps home at once, but the companion still counts as detached until some
    // virtual time has passed; 600 ms is enough.
    EXPECT_EQ(toss.motion().position(), (design::Point{400, 300}));
    EXPECT_TRUE(sounds.contains(AppSound::happy));
    EXPECT_TRUE(toss.detached());
    time.advance(Millis(600));
    EXPECT_FALSE(toss.detached());
}

TEST_F(HomeHost, PressesAwayFromTheCompanionReachTheScreenBelow)
{
    pickUpFromHome();
    toss.homeDragEnded();
    ASSERT_TRUE(settleWithin(2000));
    const design::Point centre = toss.motion().position();
    // Within the 50-point radius: taken by the companion.
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(static_cast<int>(centre.x) + 25, static_cast<int>(centre.y)));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(static_cast<int>(centre.x) + 25, static_cast<int>(centre.y)));
    EXPECT_EQ(below->presses, 0);
    // Far away: the screen below gets it.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(100, 100));
    // The companion rests near y 550, so (100, 100) is hundreds of points outside its radius.
    EXPECT_EQ(below->presses, 1);
}

TEST_F(HomeHost, LostMouseUpIsCaughtByTheHoldWatch)
{
    pickUpFromHome();
    EXPECT_TRUE(toss.motion().held());
    buttonDown = false;
    // No release event is sent here; advancing the time is what lets the watch notice that the
    // button is up.
    time.advance(Millis(100));
    EXPECT_FALSE(toss.motion().held());
    EXPECT_FALSE(toss.heldFromHome());
}

TEST_F(HomeHost, PicturesFollowTheMoodActuallyDrawn)
{
    pickUpFromHome();
    toss.homeDragEnded();
    ASSERT_TRUE(settleWithin(2000));
    // The home screen's mood turns (the evening comes) while the companion
    // is out: once the hop's happy face clears, the picture drawn is the
    // asleep one, not a stale awake face cached under the same key.
    homeMood = DuzavMood::asleep;
    // The hop sets the settled companion moving again, so still pictures are drawn with the new
    // mood.
    toss.motion().hop();
    ASSERT_TRUE(settleWithin(2000));
    Duzav drawn;
    drawn.stage = 5;
    drawn.mood = DuzavMood::asleep;
    EXPECT_TRUE(overlay->stills().holds(drawn, 160, overlay->devicePixelRatioF()));
    CompanionStills stills;
    Duzav awake;
    awake.stage = 5;
    Duzav asleep = awake;
    asleep.mood = DuzavMood::asleep;
    // Stage, size, angle and scale are equal, so the mood alone has to make the pictures differ.
    EXPECT_NE(stills.picture(awake, 100, 0, 1), stills.picture(asleep, 100, 0, 1));
    EXPECT_EQ(stills.size(), 2u);
    // Two pictures are kept already. Sizes 10 to 14 bring the count to seven, and size 15 is the
    // eighth, left alone after the emptying.
    for (int size = 10; size < 16; ++size)
        stills.picture(awake, size, 0, 1);
    // The eighth picture empties the cache first.
    EXPECT_EQ(stills.size(), 1u);
}

TEST(CompanionStills, APictureIsDrawnAgainForAScreenOfAnotherScale)
{
    CompanionStills stills;
    Duzav duzav;
    duzav.stage = 3;
    const QImage single = stills.picture(duzav, 100, 0, 1);
    const QImage doubled = stills.picture(duzav, 100, 0, 2);
    EXPECT_EQ(single.size(), QSize(100, 100));
    EXPECT_EQ(doubled.size(), QSize(200, 200)) << "not the picture made for the first screen";
    EXPECT_EQ(doubled.devicePixelRatio(), 2);
    EXPECT_TRUE(stills.holds(duzav, 100, 1) && stills.holds(duzav, 100, 2));
    // Equal cache keys mean the same image data, which shows that the first picture was kept and
    // not drawn again with equal pixels.
    EXPECT_EQ(stills.picture(duzav, 100, 0, 1).cacheKey(), single.cacheKey()) << "each scale keeps its own";
}

} // namespace
} // namespace quellora::ui
