// The prayer screen offscreen: what each display shows through the prayer,
// the Amen button and the Return key reaching the engine, and the
// ring's light following the clock.
#include "core/ringing/PrayerLines.h"
#include "core/time/Calendar.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "ui/ringing/PrayerLight.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/PrayerWords.h"
#include "ui/ringing/WarmCapsuleButton.h"
#include "RingViewSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::ui::uitest {
namespace {

using quellora::testing::VirtualTime;
using quellora::testing::utc;
using Phase = RingingSession::Phase;

// `amens` refers to the action's live counter, so `fixture` must be declared before it. The
// session and the view share one virtual clock, which makes every countdown below exact.
struct PrayerScreen : ::testing::Test {
    VirtualTime time{utc("2026-12-16T06:40:00Z")};
    SessionFixture fixture{Phase::prayer};
    RingingSession& session = *fixture.session;
    const int& amens = fixture.actions->amens;

    void SetUp() override
    {
        session.setPrayerMinutes(5);
        // The end matches the five minutes set above, so the prayer starts with nothing elapsed. A
        // different end would shift the ring's fill, which depends on both values.
        session.setPrayerEnds(time.now() + std::chrono::minutes(5));
    }
};

TEST_F(PrayerScreen, InteractiveDisplayCountsDownThenOffersAmen)
{
    auto* screen = new PrayerView(fixture.session, true, time);
    auto host = onDawnSky(screen);
    PrayerView& view = *screen;
    showOffscreen(*host);
    ASSERT_NE(view.words(), nullptr);
    EXPECT_EQ(view.countdownText(), "5:00");
    EXPECT_DOUBLE_EQ(view.light()->fill(), 0);
    EXPECT_EQ(view.amenButton()->opacity(), 0);
    // An opacity of 0 alone would still let clicks through to the button, so it must ignore the
    // mouse as well.
    EXPECT_TRUE(view.amenButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.words()->lines(), PrayerLines::lines(time.now(), time.now(), Calendar::current()));

    time.advance(std::chrono::seconds(20));
    // 300 less 20 seconds leaves 280, or 4:40.
    EXPECT_EQ(view.countdownText(), "4:40");
    EXPECT_EQ(view.words()->shownOpacity(), 1);
    EXPECT_EQ(view.words()->shownText().toStdString(), view.words()->lines()[0]);
    render(*host, QStringLiteral("prayer-early"));

    // Now 230 of 300 seconds have passed: 70 remain, shown as 1:10, and the words have reached the
    // third line.
    time.advance(std::chrono::seconds(210));
    EXPECT_EQ(view.countdownText(), "1:10");
    EXPECT_DOUBLE_EQ(view.light()->fill(), 230.0 / 300.0);
    EXPECT_EQ(view.words()->shownText().toStdString(), view.words()->lines()[2]);
    render(*host, QStringLiteral("prayer-late"));

    // Return before the prayer is over does nothing: there is no button yet.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(amens, 0);

    time.advance(std::chrono::seconds(70));
    // The clock has reached the end, but the finish comes from the session's flag, which the test
    // sets in place of the engine.
    session.setPrayerDone(true);
    EXPECT_TRUE(view.countdownText().isEmpty());
    EXPECT_DOUBLE_EQ(view.light()->fill(), 1);
    EXPECT_EQ(view.words()->shownText(), "Go in peace.");
    EXPECT_EQ(view.words()->accessibleName(), "Go in peace.");
    // The button fades in on the real event loop, so it is awaited here instead of advancing the
    // virtual time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.amenButton()->opacity() >= 1; }, 5000));
    render(*host, QStringLiteral("prayer-done"));

    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(amens, 1);
    // The view does not filter repeats: the key and the click each report an Amen.
    QTest::mouseClick(view.amenButton(), Qt::LeftButton);
    EXPECT_EQ(amens, 2);
}

TEST_F(PrayerScreen, OtherDisplaysShowOnlyTheRingInStep)
{
    // Both views share the session and the clock, so equal fills show that each derives its ring
    // from them without talking to the other. Half of 300 seconds gives 0.5.
    PrayerView interactive(fixture.session, true, time);
    auto* screen = new PrayerView(fixture.session, false, time);
    auto host = onDawnSky(screen);
    PrayerView& other = *screen;
    showOffscreen(*host);
    showOffscreen(interactive);
    time.advance(std::chrono::seconds(150));
    EXPECT_EQ(other.words(), nullptr);
    EXPECT_EQ(other.amenButton(), nullptr);
    EXPECT_TRUE(other.countdownText().isEmpty());
    EXPECT_DOUBLE_EQ(other.light()->fill(), 0.5);
    EXPECT_DOUBLE_EQ(interactive.light()->fill(), other.light()->fill());
    render(*host, QStringLiteral("prayer-other-display"));

    // Done is set first, since Return does nothing before that on the main display either.
    session.setPrayerDone(true);
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_EQ(amens, 0);
}

TEST_F(PrayerScreen, SameValuesDoNotRestartTheBreathingAChangedOneDoes)
{
    PrayerView view(fixture.session, true, time);
    showOffscreen(view);
    PrayerLight& light = *view.light();
    // The count may already be above 0 after showing, so the checks compare against this value.
    const int restarts = light.restartCount();
    light.set(light.totalSeconds(), light.ends(), light.done());
    EXPECT_EQ(light.restartCount(), restarts);
    session.setPrayerDone(true);
    EXPECT_EQ(light.restartCount(), restarts + 1);

    light.setReduceMotion(true);
    // Reduced motion stops the breathing but must leave the fill of a finished prayer at 1.
    EXPECT_FALSE(light.breathing());
    EXPECT_DOUBLE_EQ(light.fill(), 1);
}

TEST_F(PrayerScreen, MissingEndAndAbsurdMinutesStayQuiet)
{
    session.setPrayerEnds(std::nullopt);
    // The largest int times 60 doesn't fit in an int, so the seconds must not be worked out in
    // that type. With no end either, the view falls back to 0:00 and a full ring.
    session.setPrayerMinutes(std::numeric_limits<int>::max());
    PrayerView view(fixture.session, true, time);
    showOffscreen(view);
    EXPECT_EQ(view.words(), nullptr);
    EXPECT_EQ(view.countdownText(), "0:00");
    EXPECT_DOUBLE_EQ(view.light()->fill(), 1);

    session.setPrayerEnds(time.now() + std::chrono::minutes(2));
    // The words are created when an end arrives, not just in the constructor.
    ASSERT_NE(view.words(), nullptr);
    // The countdown follows the end alone; the huge number of minutes is still set.
    EXPECT_EQ(view.countdownText(), "2:00");
    session.setPrayerDone(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.amenButton()->opacity() >= 1; }, 5000));
    QTest::mouseClick(view.amenButton(), Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(amens, 2);
}

} // namespace
} // namespace quellora::ui::uitest
