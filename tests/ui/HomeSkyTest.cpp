#include "ui/design/HomeSky.h"

#include "Gallery.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quellora::ui {
namespace {

TEST(HomeSky, CloudsExistOnlyByDayAndOnlyWhenAskedFor)
{
    AnimationDriver animation;
    HomeSky night(animation, HomeClock::sky(3), true);
    EXPECT_EQ(night.cloudField(), nullptr);
    HomeSky screenSky(animation, HomeClock::sky(12), false);
    EXPECT_EQ(screenSky.cloudField(), nullptr);

    HomeClouds empty;
    empty.rebuild(QSizeF(0, 500), 1); // nothing laid out at zero width
    EXPECT_FALSE(empty.isBuilt());

    HomeSky home(animation, HomeClock::sky(12), true);
    home.setAttribute(Qt::WA_DontShowOnScreen);
    home.show();
    ASSERT_NE(home.cloudField(), nullptr);
    home.resize(800, 500);
    EXPECT_TRUE(home.cloudField()->isBuilt());
    EXPECT_EQ(home.cloudField()->laidOut(), QSizeF(800, 500));

    // Dusk ends the day: the clouds go, and come back laid out afresh.
    home.setSky(HomeClock::sky(19.5));
    EXPECT_EQ(home.cloudField(), nullptr);
    home.setSky(HomeClock::sky(7));
    ASSERT_NE(home.cloudField(), nullptr);
    EXPECT_TRUE(home.cloudField()->isBuilt());
}

TEST(HomeSky, OnlyASizeChangeLaysTheCloudsOutAgain)
{
    AnimationDriver animation;
    HomeSky home(animation, HomeClock::sky(12), true);
    home.resize(800, 500);
    home.setAttribute(Qt::WA_DontShowOnScreen);
    home.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.driftSeconds() > 0.05; }, 10000));
    const double drifted = home.driftSeconds();
    home.resize(800, 500);
    EXPECT_GE(home.driftSeconds(), drifted); // untouched
    home.resize(800, 520);                   // the height alone counts too
    EXPECT_LT(home.driftSeconds(), drifted);
    EXPECT_EQ(home.cloudField()->laidOut(), QSizeF(800, 520));
}

// The sprites depend on the scale alone: a new size lays the clouds out again
// with the sprites already made, another scale makes them anew.
TEST(HomeClouds, ANewSizeKeepsTheSpritesAndANewScaleRemakesThem)
{
    HomeClouds clouds;
    clouds.rebuild(QSizeF(800, 500), 1);
    const qint64 made = clouds.sprite(0).cacheKey();
    clouds.rebuild(QSizeF(1920, 1080), 1);
    EXPECT_EQ(clouds.sprite(0).cacheKey(), made);
    EXPECT_EQ(clouds.laidOut(), QSizeF(1920, 1080));
    clouds.rebuild(QSizeF(1920, 1080), 2);
    EXPECT_NE(clouds.sprite(0).cacheKey(), made);
    EXPECT_EQ(clouds.sprite(0).size(), HomeClouds::picture(design::cloudTable[0].unit, 1.0, 2).size());
}

// The clouds ride the screen's one tick while they show, at the pace of their
// fastest cloud's pixels, and leave it when they are hidden or the day ends.
TEST(HomeSky, CloudsRideTheScreensTickOnlyWhileTheyShow)
{
    AnimationDriver animation;
    HomeSky home(animation, HomeClock::sky(12), true);
    home.resize(800, 500);
    home.setAttribute(Qt::WA_DontShowOnScreen);
    EXPECT_EQ(animation.riders(), 0);
    home.show();
    EXPECT_EQ(animation.riders(), 1);
    EXPECT_GT(animation.tickPace(), 1);
    EXPECT_LE(animation.tickPace(), 30);
    home.setSky(HomeClock::sky(22));
    EXPECT_EQ(animation.riders(), 0);
    home.setSky(HomeClock::sky(12));
    EXPECT_EQ(animation.riders(), 1);
    home.hide();
    EXPECT_EQ(animation.riders(), 0);
    EXPECT_EQ(animation.tickPace(), 0);
}

// A window hidden in the tray may stay so all day: the sky keeps none of its
// pictures meanwhile, at any hour, and draws the same when it shows again.
TEST(HomeSky, AHiddenSkyKeepsNoPictureAndDrawsTheSameWhenShownAgain)
{
    for (const double hour : {3.0, 6.8, 7.2, 12.0}) {
        SCOPED_TRACE(hour);
        AnimationDriver animation;
        HomeSky home(animation, HomeClock::sky(hour), true);
        home.resize(400, 300);
        home.setAttribute(Qt::WA_DontShowOnScreen);
        home.show();
        // The whole first frame goes straight to the screen; the picture is
        // kept from the next frame of a part of it, which shows the clouds
        // where that first frame put them.
        const QImage before = home.grab().toImage();
        const QRect part(150, 0, 120, 300);
        EXPECT_EQ(home.grab(part).toImage(), before.copy(part));
        EXPECT_GT(home.keptPictureBytes(), 0);
        home.hide();
        EXPECT_EQ(home.keptPictureBytes(), 0);
        home.show();
        // The clouds drifted meanwhile: only a sky without them stays still.
        if (!home.cloudField())
            EXPECT_EQ(home.grab().toImage(), before);
        else
            EXPECT_EQ(home.grab().toImage().size(), before.size());
        home.grab(part);
        EXPECT_GT(home.keptPictureBytes(), 0);
    }
}

// The first frame paints the whole sky in one go; the strips the clouds cross
// afterwards are composed from pictures made only then, and only for the
// clouds that reached another pixel. Every frame must show the sky a painter
// draws whole at the same drift, the clouds left where they were included:
// while the day comes in (the day and its clouds fade over the dawn) and by
// day.
TEST(HomeSky, TheStripsTheCloudsCrossAfterTheFirstFrameShowTheSkyPaintedWhole)
{
    for (const double hour : {7.2, 12.0}) {
        SCOPED_TRACE(hour);
        AnimationDriver animation;
        HomeSky home(animation, HomeClock::sky(hour), true);
        home.resize(500, 320);
        home.setAttribute(Qt::WA_DontShowOnScreen);
        home.show();
        const auto paintedWhole = [&] {
            QImage whole(home.size(), QImage::Format_RGB32);
            QPainter painter(&whole);
            paintHomeSky(painter, HomeClock::sky(hour), QRectF(home.rect()), home.cloudField(), home.shownDrift());
            return whole;
        };
        // Grabbed first: the grab paints at the drift of its moment, and the
        // sky painted whole must be painted at that one, not the frame's before.
        const auto grabbed = [&] { return home.grab().toImage(); };
        ASSERT_NE(home.cloudField(), nullptr);
        QImage frame = grabbed();
        EXPECT_EQ(frame, paintedWhole());
        const double first = home.shownDrift();
        const qsizetype wholeSkyOnly = home.keptPictureBytes();
        // Until a cloud has moved a pixel and its strips were composed again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                home.grab();
                return home.shownDrift() > first && home.keptPictureBytes() > wholeSkyOnly;
            },
            10000));
        frame = grabbed();
        EXPECT_EQ(frame, paintedWhole());
        // Further frames, each moving some of the clouds and not the others,
        // painted a while after the tick that asked for them (as on a busy
        // machine): by then a cloud left out may have reached its next pixel.
        for (int step = 0; step < 6; ++step) {
            const double shown = home.shownDrift();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QTest::qSleep(60);
                    home.grab();
                    return home.shownDrift() > shown;
                },
                10000));
            frame = grabbed();
            EXPECT_EQ(frame, paintedWhole()) << "frame " << step;
        }
    }
}

// Minimized, the window keeps the frame it last showed, clouds where they
// were; restored, it shows that frame again while the clouds drifted on. The
// first frame after that, of a part of the window (the companion over the
// sky), must not leave clouds of the old frame beside strips of the new one:
// what the window shows stays the sky painted whole at the drift it shows.
TEST(HomeSky, ARestoredWindowShowsNoCloudsOfTheFrameBeforeItWasMinimized)
{
    for (const QSize window : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(window.width());
        AnimationDriver animation;
        HomeSky home(animation, HomeClock::sky(12), true);
        home.resize(window);
        auto* companion = new QWidget(&home); // paints nothing of its own: the sky shows through
        companion->setGeometry(window.width() / 2 - 100, window.height() / 3, 200, 200);
        home.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
        const auto shown = [&] {
            QApplication::processEvents();
            return home.screen()->grabWindow(home.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto paintedWhole = [&] {
            QImage whole(home.size(), QImage::Format_RGB32);
            QPainter painter(&whole);
            paintHomeSky(painter, HomeClock::sky(12), QRectF(home.rect()), home.cloudField(), home.shownDrift());
            return whole;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return home.shownDrift() > 0.2; }, 10000));
        companion->update();
        const QImage beforeMinimizing = shown();
        EXPECT_EQ(beforeMinimizing, paintedWhole()) << "before minimizing";

        home.showMinimized();
        const double minimizedAt = home.driftSeconds();
        // Long enough for every cloud to move some pixels.
        ASSERT_TRUE(QTest::qWaitFor([&] { return home.driftSeconds() > minimizedAt + 3; }, 20000));
        home.showNormal();
        companion->update();
        const double restoredAt = home.driftSeconds();
        // A few frames of the clouds later.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QApplication::processEvents();
                return home.shownDrift() > restoredAt + 0.5;
            },
            20000));
        const QImage restored = shown();
        gallery::keep(restored,
                      QStringLiteral("home-sky-restored-after-minimize-%1x%2").arg(window.width()).arg(window.height()));
        EXPECT_EQ(restored, paintedWhole());
    }
}

// The sprites are made on a thread of their own from the layout on: what is
// drawn is what the picture gives at the last layout's scale, also when
// another scale was still being made.
TEST(HomeClouds, SpritesMadeOnAThreadAreThePicturesOfTheLastScale)
{
    for (const std::vector<qreal>& scales : {std::vector<qreal>{1}, {2}, {1, 2}, {2, 1, 1}}) {
        SCOPED_TRACE(scales.size());
        HomeClouds clouds;
        for (const qreal scale : scales)
            clouds.rebuild(QSizeF(800, 500), scale);
        for (std::size_t i = 0; i < design::cloudTable.size(); ++i) {
            const auto& row = design::cloudTable[i];
            EXPECT_EQ(clouds.sprite(i), HomeClouds::picture(row.unit, row.strength, scales.back()));
        }
    }
}

TEST(HomeClouds, SpritesFollowTheScale)
{
    const QImage one = HomeClouds::picture(1.0, 1.0, 1);
    const QImage two = HomeClouds::picture(1.0, 1.0, 2);
    EXPECT_EQ(one.size(), QSize(184, 92));
    EXPECT_EQ(two.size(), QSize(368, 184));
    // Bright at the top of the big puff, clear in the corner.
    EXPECT_GT(one.pixelColor(54 + 32, 56 - 40).alpha(), 200);
    EXPECT_EQ(one.pixelColor(1, 1).alpha(), 0);
}

} // namespace
} // namespace quellora::ui
