// The wake-up check HUD offscreen: its three looks drawn from the session,
// the warning sound on each rise, the orb's animated level and frame rate.
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "ui/ringing/HardcoreHud.h"
#include "ui/ringing/HardcoreHudPainter.h"
#include "RingViewSupport.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace quellora::ui::uitest {
namespace {

using quellora::testing::VirtualTime;
using quellora::testing::utc;
using Look = HardcoreHudRules::Look;

// Draws the HUD over a plain desktop colour, 2x for a closer look, and keeps
// the picture in the gallery.
QImage picture(HardcoreHud& hud, const QString& name, QColor desktop = QColor(0x4a, 0x6f, 0x8f))
{
    // The image has twice the pixels, and its device pixel ratio of 2 makes the HUD paint in its
    // usual coordinates. Whoever reads a pixel back has to double the coordinates.
    QImage image(QSize(HardcoreHud::width, HardcoreHud::height) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(desktop);
    // Passing DrawChildren alone leaves out the window background, so the desktop colour shows
    // through wherever the HUD is translucent.
    hud.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    gallery::keep(image, QStringLiteral("hardcore-") + name);
    return image;
}

struct HardcoreHudTest : ::testing::Test {
    VirtualTime time{utc("2026-12-16T06:40:00Z")};
    SessionFixture fixture{RingingSession::Phase::hardcoreCheck};
    RingingSession& session = *fixture.session;

    // The same virtual time serves as both clock and timers. Session values set before this call
    // are the HUD's starting state; those set afterwards are changes it reacts to.
    std::unique_ptr<HardcoreHud> makeHud()
    {
        auto hud = std::make_unique<HardcoreHud>(fixture.session, fixture.sounds, time, time);
        showOffscreen(*hud, QSize(HardcoreHud::width, HardcoreHud::height));
        return hud;
    }
    // Counts just the ask sound at full volume and without delay, so one played softer or later
    // would show up as a missing ask.
    int asks() const
    {
        int count = 0;
        for (const auto& played : fixture.sounds.played)
            count += played.sound == AppSound::ask && played.volume == 1.0f && played.after == Millis(0);
        return count;
    }
};

TEST_F(HardcoreHudTest, ShowsEachLookFromTheSession)
{
    session.setHardcoreProgress(0.3);
    session.setHardcoreElapsedSeconds(90);
    session.setHardcoreIdleRemainingSeconds(45);
    auto hud = makeHud();
    EXPECT_EQ(hud->look(), Look::filling);
    EXPECT_EQ(hud->titleText(), "Wake-up check");
    EXPECT_EQ(hud->statusText(), "Stay active to fill it");
    // The check lasts five minutes: 300 less 90 elapsed seconds leaves 210, or 3:30.
    EXPECT_EQ(hud->countdownText(), "3:30");
    EXPECT_LT(hud->frame().entrance, 0.5) << "the entrance plays when the HUD is new";
    time.advance(Millis(1500));
    EXPECT_NEAR(hud->frame().entrance, 1, 0.01);
    const QImage filling = picture(*hud, QStringLiteral("hud-filling"));

    session.setHardcoreIdleRemainingSeconds(12);
    // The look and its text switch at once, while the colour blends in and is complete after the
    // 400 ms advanced below.
    EXPECT_EQ(hud->look(), Look::warning);
    EXPECT_EQ(hud->statusText(), "Move! Alarm in 12s");
    time.advance(Millis(400));
    EXPECT_DOUBLE_EQ(hud->frame().warningMix, 1);
    const QImage warning = picture(*hud, QStringLiteral("hud-warning"));
    // The capsule's middle, between the texts and the countdown, turns red.
    const QColor calm = filling.pixelColor(2 * 190, 2 * 76);
    const QColor red = warning.pixelColor(2 * 190, 2 * 76);
    // Red less blue is compared instead of red alone, so a capsule that merely got brighter would
    // not pass.
    EXPECT_GT(red.red() - red.blue(), calm.red() - calm.blue() + 20);
    hud->setDark(false);
    picture(*hud, QStringLiteral("hud-warning-light"), QColor(0xdd, 0xe3, 0xea));
    // Back to dark so that the next picture is drawn in the same style as the first two.
    hud->setDark(true);

    session.setHardcoreProgress(1.0);
    // The idle time is still 12 seconds here, so the done look has to take precedence over a
    // warning that would otherwise hold.
    session.setHardcoreCompleted(true);
    EXPECT_EQ(hud->look(), Look::done);
    EXPECT_EQ(hud->titleText(), "You're up");
    EXPECT_EQ(hud->statusText(), "Five active minutes");
    time.advance(Millis(1000));
    // The level is not the progress itself: a finished check goes past 1, to 1.1.
    EXPECT_DOUBLE_EQ(hud->frame().level, 1.1);
    EXPECT_DOUBLE_EQ(hud->frame().doneMix, 1);
    EXPECT_DOUBLE_EQ(hud->frame().warningMix, 0) << "no warning once passed";
    const QImage done = picture(*hud, QStringLiteral("hud-done"));
    // The sun replaces the countdown on the right: orange at its centre.
    const QColor sun = done.pixelColor(2 * 265, 2 * 54);
    EXPECT_GT(sun.red(), 200);
    EXPECT_LT(sun.blue(), 140);

    hud->setDark(false);
    picture(*hud, QStringLiteral("hud-done-light"), QColor(0xdd, 0xe3, 0xea));
}

TEST_F(HardcoreHudTest, WarningSoundPlaysOnEachRiseOnly)
{
    // One second above the limit, so the next step to 20 is the first rise and shows that 20
    // itself already warns.
    session.setHardcoreIdleRemainingSeconds(21);
    auto hud = makeHud();
    EXPECT_EQ(hud->statusText(), "Stay active to fill it");
    session.setHardcoreIdleRemainingSeconds(20);
    EXPECT_EQ(hud->statusText(), "Move! Alarm in 20s");
    EXPECT_EQ(asks(), 1);
    session.setHardcoreIdleRemainingSeconds(19);
    EXPECT_EQ(asks(), 1) << "counting down inside the warning is quiet";
    session.setHardcoreIdleRemainingSeconds(60);
    EXPECT_EQ(asks(), 1) << "clearing the warning is quiet";
    session.setHardcoreIdleRemainingSeconds(20);
    EXPECT_EQ(asks(), 2);

    // Completed first; otherwise the drop from 60 to 3 below would be a third rise.
    session.setHardcoreCompleted(true);
    session.setHardcoreIdleRemainingSeconds(60);
    session.setHardcoreIdleRemainingSeconds(3);
    EXPECT_EQ(asks(), 2) << "no sound once passed";
    EXPECT_EQ(hud->look(), Look::done);
}

TEST_F(HardcoreHudTest, ShownAlreadyWarningOrDoneStaysQuietAndShowsItAtOnce)
{
    // The HUD in the block is destroyed before the session completes, so it can't react to the
    // changes made for the second one.
    session.setHardcoreIdleRemainingSeconds(5);
    {
        auto hud = makeHud();
        EXPECT_EQ(hud->look(), Look::warning);
        // Read without advancing the time: a state present from the start is shown in full, not
        // blended in.
        EXPECT_DOUBLE_EQ(hud->frame().warningMix, 1);
        // Five more seconds make sure the sound was not merely delayed.
        time.advance(Millis(5000));
        EXPECT_EQ(asks(), 0);
    }
    session.setHardcoreProgress(1.0);
    session.setHardcoreCompleted(true);
    auto done = makeHud();
    EXPECT_EQ(done->look(), Look::done);
    EXPECT_DOUBLE_EQ(done->frame().level, 1.1);
    EXPECT_LT(done->frame().entrance, 0.5) << "still with its entrance";
    EXPECT_EQ(asks(), 0);
}

TEST_F(HardcoreHudTest, OrbLevelEasesToEachNewProgressAndRedrawsAtMostThirtyTimesASecond)
{
    auto hud = makeHud();
    // No progress still shows a level of 0.1, so the orb does not start out empty.
    EXPECT_DOUBLE_EQ(hud->frame().level, 0.1);
    session.setHardcoreProgress(0.5);
    // Halfway through, the level must lie strictly between its old and new values; after 900 ms in
    // all it has to be exactly 0.53.
    time.advance(Millis(450));
    EXPECT_GT(hud->frame().level, 0.1);
    EXPECT_LT(hud->frame().level, 0.53);
    time.advance(Millis(450));
    EXPECT_DOUBLE_EQ(hud->frame().level, 0.53);

    EXPECT_TRUE(hud->animatesOrb());
    const double before = hud->frame().time;
    time.advance(Millis(1000));
    // The frame's time is in seconds and follows the virtual clock one to one.
    EXPECT_DOUBLE_EQ(hud->frame().time - before, 1.0);
    // The HUD's frame timer is the only one armed: it ticks no faster than 1/30 s.
    ASSERT_EQ(time.armedCount(), 1u);
    // Fires the pending tick, which arms the next one. A thirtieth of a second is 33.3 ms, so
    // whole milliseconds need 34; 33 would exceed thirty frames a second.
    time.advanceTo(time.nextDue());
    EXPECT_GE(time.nextDue() - time.now(), Millis(34));
    hud->hide();
    EXPECT_FALSE(hud->animatesOrb());
    // Hiding has to disarm the timer too, so a hidden HUD causes no more wake-ups.
    EXPECT_EQ(time.armedCount(), 0u);
}

} // namespace
} // namespace quellora::ui::uitest
