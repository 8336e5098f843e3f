/*
 * Plays real mouse events into a shown dashboard window and follows the companion from its card
 * into the thrown overlay and back. The fixture installs the hooks, shows the view and keeps the
 * HomeThrow it finds there; the tests then read the toss, its motion and the overlay. Motion moves
 * only when a test advances the virtual clock, so positions and speeds can be checked between two
 * events without drifting. Most scenarios start with a throw and let it settle before pressing
 * again, since the later checks compare against a companion lying still.
 */
#include "../home/HomeFixture.h"
#include "ui/companion/HomeCompanion.h"
#include "ui/companion/HomeThrow.h"
#include "ui/companion/LiveDuzav.h"
#include "ui/companion/ThrownCompanion.h"
#include "ui/home/CompanionCard.h"
#include "ui/home/HomeDock.h"
#include "ui/home/HomeTopBar.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quellora::ui {
namespace {

using namespace quellora::ui::uitest;

// The home screen with the companion's own code: a drag from the card takes
// the companion out over the screen, driven by the virtual clock.
struct HomeThrowHost : ::testing::Test {
    HomeThrowHost()
    {
        // The hooks are in place before home.view() is called below. Random always answers its
        // upper bound, so a flight runs the same way each time, and the callbacks read this
        // fixture's own members, which start afresh for each test.
        home.companion = homeCompanionHooks(CompanionToss::Services{
            .motion = {.timers = home.time,
                       .sounds = &home.sounds,
                       .uptime = [this] { return uptime(); },
                       .random = [](double, double high) { return high; },
                       .touched = [this] { ++touched; }},
            .primaryButtonDown = [this] { return buttonDown; }});
        DashboardView& view = home.view();
        view.show();
        QApplication::processEvents();
        outing = dynamic_cast<HomeThrow*>(view.companionOuting());
    }

    double uptime() const
    {
        // Seconds on the virtual clock, counted from 100 at the fixture's start: 600 ms later this
        // gives 100.6.
        return 100 + static_cast<double>((home.time.now() - start).count()) / 1000.0;
    }

    DashboardView& view() { return *home.dashboard; }
    // Mouse events go to the window and not to a widget, so Qt itself picks the receiver. That is
    // what lets a test show whether the overlay takes a press or leaves it to the screen below.
    QWindow* window() { return view().windowHandle(); }
    CompanionButton* card() { return view().companionCard()->companion(); }
    CompanionToss& toss() { return outing->toss(); }
    QPoint companionAt() const
    {
        const design::Point at = outing->toss().motion().position();
        return QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    QPoint inWindow(QWidget* widget, QPoint local) { return widget->mapTo(&view(), local); }

    // Presses the card's companion and flings it up and to the right.
    void throwFromTheCard()
    {
        // Six moves of 12 right and 10 up, 10 ms apart, make about 1200 points a second sideways
        // and 1000 upwards. The first move is already some 15 points long, enough to count as a
        // drag. The release comes at the last move's place with no time in between, so the hand
        // does not appear to slow down.
        const QPoint from = inWindow(card(), card()->rect().center());
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int k = 1; k <= 6; ++k) {
            home.time.advance(Millis(10));
            QTest::mouseMove(window(), from + QPoint(12 * k, -10 * k));
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(72, -60));
        QApplication::processEvents();
    }

    bool settleWithin(int frames)
    {
        // Stops at the first settled frame; the limit only ends a flight that never settles. 3000
        // frames of 16 ms are 48 seconds of virtual time.
        for (int k = 0; k < frames && !toss().motion().settled(); ++k)
            home.time.advance(Millis(16));
        QApplication::processEvents();
        return toss().motion().settled();
    }

    QImage snapshot(const QString& name)
    {
        QApplication::processEvents();
        // One image pixel per point of the view, so a position from companionAt can be used
        // directly to read a pixel.
        QImage image(view().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        view().render(&image);
        image.save(galleryPath(QStringLiteral("home-thrown-") + name));
        return image;
    }

    HomeFixture home;
    // Read from home.time, so it must stay declared after home.
    const TimePoint start = home.time.now();
    // What the hold watch is told about the button. The simulated mouse events do not change it; a
    // test sets it by hand.
    bool buttonDown = true;
    int touched = 0;
    HomeThrow* outing = nullptr;
};

TEST_F(HomeThrowHost, ADragFromTheCardTakesTheCompanionOutAndThrowsIt)
{
    // The fixture's cast gives null when the view's outing is of another type, and everything
    // below goes through this pointer.
    ASSERT_NE(outing, nullptr);
    ASSERT_TRUE(view().windowVisible());
    const QPoint spot = inWindow(card(), card()->rect().center());
    QTest::mousePress(window(), Qt::LeftButton, {}, spot);
    QTest::mouseMove(window(), spot + QPoint(4, 0));
    EXPECT_FALSE(toss().detached()) << "under 6 points the press is still a tap";
    home.time.advance(Millis(10));
    QTest::mouseMove(window(), spot + QPoint(20, -10));
    EXPECT_TRUE(toss().detached());
    EXPECT_TRUE(toss().heldFromHome());
    ASSERT_NE(outing->overlay(), nullptr);
    EXPECT_FALSE(card()->drawing()->isVisible()) << "the card's own figure gives way to the thrown one";
    EXPECT_FALSE(std::as_const(*card()).look().animated);
    // Picked up where it stood on the card, and it keeps its grip offset.
    const QPointF centre = card()->mapTo(&view(), QRectF(card()->rect()).center());
    EXPECT_EQ(toss().home(), (design::Point{centre.x(), centre.y()}));
    // The press lands on the whole-number centre of a QRect, while home is the exact one: for a
    // width of 100 that is 49 against 50. The companion moves by the pointer's 20 points from its
    // exact place and does not jump to the pointer.
    EXPECT_NEAR(toss().motion().position().x, centre.x() + 20, 1e-9);
    // The floor is at 700 - 92 = 608, which the resting check below uses again.
    EXPECT_EQ(toss().motion().room, (design::Rect{0, 0, 1080, 700 - 92}));
    EXPECT_NEAR(toss().motion().radius, outing->radius(), 1e-9);
    // It collides at 1.02 body radii of the card's companion for this window.
    const home::CompanionSize size = view().companionCard()->companionSize();
    EXPECT_NEAR(size.body, home::companionSize(0, 700).body, 1e-9);
    EXPECT_NEAR(outing->radius(), 1.02 * size.body, 1e-9);

    // Goes on from the move to (20, -10) at the same pace, 20 points every 10 ms or about 2000 a
    // second, well above the 1000 the check after the release asks for.
    for (int k = 2; k <= 6; ++k) {
        home.time.advance(Millis(10));
        QTest::mouseMove(window(), spot + QPoint(20 * k, -10 * k));
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, spot + QPoint(120, -60));
    EXPECT_FALSE(toss().heldFromHome());
    EXPECT_FALSE(toss().motion().held());
    EXPECT_GT(toss().motion().velocity().dx, 1000);
    EXPECT_TRUE(toss().motion().pacing());
    EXPECT_TRUE(card()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "its empty spot ignores the pointer";
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::dashboard) << "a drag is no tap";

    // 80 ms of flight, so the picture is taken away from the point of release.
    for (int k = 0; k < 5; ++k)
        home.time.advance(Millis(16));
    const QImage flying = snapshot(QStringLiteral("flying"));
    const QPoint at = companionAt();
    EXPECT_EQ(outing->overlay()->shownPosition(), QPointF(toss().motion().position().x, toss().motion().position().y));
    EXPECT_GT(QColor(flying.pixel(at)).red(), 200) << "the companion's picture is where the physics says";

    // It bounces, comes to rest on the floor and settles into the live form.
    ASSERT_TRUE(settleWithin(3000));
    EXPECT_GE(toss().motion().bounces(), 1);
    // The position is the companion's centre, so at rest it lies one radius above the floor: with
    // a radius of 50, at 558.
    EXPECT_NEAR(toss().motion().position().y, 700 - 92 - outing->radius(), 0.5);
    EXPECT_FALSE(toss().motion().pacing()) << "nothing ticks once it lies still";
    ASSERT_NE(outing->overlay()->live(), nullptr);
    EXPECT_TRUE(outing->overlay()->live()->isVisible());
    // Settled, it lives in the card's canvas, filled by the whole figure.
    EXPECT_NEAR(outing->overlay()->live()->width(), size.canvas, 1);
    EXPECT_NEAR(outing->overlay()->live()->height(), size.canvas, 1);
    EXPECT_TRUE(outing->overlay()->live()->duzav().fills);
    snapshot(QStringLiteral("resting"));
}

TEST_F(HomeThrowHost, AClickHopsItAndADoubleClickBringsItHome)
{
    throwFromTheCard();
    ASSERT_TRUE(settleWithin(3000));
    QTest::mouseClick(window(), Qt::LeftButton, {}, companionAt());
    EXPECT_FALSE(toss().motion().resting());
    // Upwards is negative. The value is exact because the clock has not moved since the click, so
    // no step of the flight has changed it yet.
    EXPECT_EQ(toss().motion().velocity().dy, -760);
    EXPECT_EQ(toss().motion().mood(), DuzavMood::happy);
    // One report for the throw and the click together: flinging it from the card does not count as
    // a touch.
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::dashboard);
    ASSERT_TRUE(settleWithin(3000));

    QTest::mouseDClick(window(), Qt::LeftButton, {}, companionAt());
    EXPECT_TRUE(home.sounds.contains(AppSound::happy));
    // The position is home at once, but the overlay still has the companion until the clock moves
    // on; 600 ms later the card has its own figure back.
    EXPECT_EQ(toss().motion().position(), toss().home());
    EXPECT_TRUE(toss().detached());
    home.time.advance(Millis(600));
    QApplication::processEvents();
    EXPECT_FALSE(toss().detached());
    EXPECT_EQ(outing->overlay(), nullptr);
    EXPECT_TRUE(card()->drawing()->isVisible());
    EXPECT_FALSE(card()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(std::as_const(*card()).look().animated);

    // Home again: a drag from the card picks it up afresh.
    throwFromTheCard();
    EXPECT_TRUE(toss().detached());
    EXPECT_NE(outing->overlay(), nullptr);
}

TEST_F(HomeThrowHost, PressesAwayFromItReachTheScreenBelow)
{
    throwFromTheCard();
    ASSERT_TRUE(settleWithin(3000));
    // A press just inside its reach is the companion's.
    const QPoint at = companionAt();
    // The reach is the radius but at least 20. Pressing 3 points inside it allows for the fraction
    // cut off here and the rounding in companionAt: a radius of 51.7 gives 51 and a press at 48.
    const int reach = static_cast<int>(std::max(outing->radius(), 20.0));
    QTest::mouseClick(window(), Qt::LeftButton, {}, at + QPoint(reach - 3, 0));
    EXPECT_EQ(toss().motion().velocity().dy, -760) << "a click on it hops it";
    // It must lie still again, or the resting checks below could not tell a stray click from the
    // hop just made.
    ASSERT_TRUE(settleWithin(3000));

    // The dashboard's own controls work around it: the dock opens the alarm
    // panel over the thrown companion, and the top bar navigates.
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(view().dock()->nextAlarm(), view().dock()->nextAlarm()->rect().center()));
    EXPECT_EQ(view().panel(), DashboardView::Panel::alarms);
    // An open panel covers the companion too.
    QTest::mouseClick(window(), Qt::LeftButton, {}, companionAt());
    // A click that got through would have started a hop and ended the rest.
    EXPECT_TRUE(toss().motion().resting());
    view().showPanel(std::nullopt);
    HomeTopBar* bar = view().topBar();
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(bar->settingsButton(), bar->settingsButton()->rect().center()));
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::settings);
    EXPECT_TRUE(toss().motion().resting()) << "none of those presses touched the companion";
}

TEST_F(HomeThrowHost, TheFlightWaitsWhileTheWindowIsHidden)
{
    throwFromTheCard();
    ASSERT_TRUE(toss().motion().pacing());
    view().hide();
    QApplication::processEvents();
    EXPECT_FALSE(view().windowVisible());
    EXPECT_FALSE(toss().motion().pacing());
    const design::Point waiting = toss().motion().position();
    // Two seconds would be 125 frames of 16 ms, ample for a flight still running to move.
    home.time.advance(Millis(2000));
    EXPECT_EQ(toss().motion().position(), waiting);
    view().show();
    QApplication::processEvents();
    EXPECT_TRUE(toss().motion().pacing());
    ASSERT_TRUE(settleWithin(3000));
}

TEST_F(HomeThrowHost, AMouseUpSeenOnlyByTheHoldWatchStillEndsTheDrag)
{
    const QPoint from = inWindow(card(), card()->rect().center());
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    home.time.advance(Millis(10));
    QTest::mouseMove(window(), from + QPoint(30, -20));
    ASSERT_TRUE(toss().heldFromHome());
    // The button is up before its release arrives: the watch throws.
    buttonDown = false;
    // No mouse event arrives in this time, so only the watch asking primaryButtonDown can notice
    // that the button is up.
    home.time.advance(Millis(100));
    EXPECT_FALSE(toss().motion().held());
    EXPECT_TRUE(card()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The late release finds the throw already made; it still has to end the card's own drag.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(30, -20));
    EXPECT_FALSE(card()->isDragging());
    ASSERT_TRUE(settleWithin(3000));

    // Home again, the next drag from the card picks it up afresh.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, companionAt());
    home.time.advance(Millis(600));
    ASSERT_FALSE(toss().detached());
    // Left false, the watch would take the next drag for one already let go.
    buttonDown = true;
    throwFromTheCard();
    EXPECT_TRUE(toss().detached());
    const std::vector<AppSound> played = home.sounds.sounds();
    // One giggle for each of the two drags from the card; the late release and the double click
    // add none.
    EXPECT_EQ(std::count(played.begin(), played.end(), AppSound::giggle), 2);
}

TEST_F(HomeThrowHost, HiddenWhileHeldLetsGo)
{
    const QPoint from = inWindow(card(), card()->rect().center());
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    home.time.advance(Millis(10));
    QTest::mouseMove(window(), from + QPoint(30, 0));
    ASSERT_TRUE(toss().motion().held());
    view().hide();
    QApplication::processEvents();
    // Hiding ends the hold without any release, and the companion does not start flying while
    // nobody can see it.
    EXPECT_FALSE(toss().motion().held());
    EXPECT_FALSE(toss().heldFromHome());
    EXPECT_FALSE(toss().motion().pacing());
    // Pairs the press above, so that the simulated mouse is not left with its button down for
    // whatever runs next.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(30, 0));
}

} // namespace
} // namespace quellora::ui
