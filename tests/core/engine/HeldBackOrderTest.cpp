// A due alarm rings at once unless another flow is on screen (a sunrise of
// another alarm and an awake check give way); then it rings as soon as that
// screen ends, before the re-ring or check that the ending screen hands over
// to. How long it can wait behind each kind of screen is bounded.
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;

bool ringsNow(EngineHarness& h, const Uuid& alarmId)
{
    return h.session() && h.session()->alarm().id == alarmId && h.session()->phase() == Phase::ringing;
}

// Solves the ring on screen and lets its celebration close by itself.
void solveAndLetCelebrationClose(EngineHarness& h)
{
    ASSERT_EQ(h.session()->phase(), Phase::ringing) << describeScreen(h.session());
    h.solveAll();
    ASSERT_EQ(h.session()->phase(), Phase::celebration) << describeScreen(h.session());
    h.advance(11);
}

TEST(HeldBackOrder, FailedHardcoreChecksCannotStarveAnAlarmThatFellDueBehindThem)
{
    EngineHarness h(mondayAt(6, 59, 58));
    Alarm& checked = h.addAlarm(7, 0);
    checked.label = "A";
    checked.hardcoreCheck = true;
    const auto a = checked.id;
    Alarm& waiting = h.addAlarm(7, 2);
    waiting.label = "B";
    const auto b = waiting.id;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    ASSERT_EQ(h.session()->phase(), Phase::hardcoreCheck) << describeScreen(h.session());
    // The user stays idle: the check fails after a minute and A rings again,
    // and B falls due at 07:02 behind that ring.
    h.advanceTo(mondayAt(7, 2, 5));
    ASSERT_TRUE(ringsNow(h, a)) << describeScreen(h.session());
    ASSERT_TRUE(h.session()->isRecheck());

    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    EXPECT_TRUE(ringsNow(h, b)) << "B fell due before A's next check; on screen: " << describeScreen(h.session());

    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, a);
    EXPECT_EQ(h.session()->phase(), Phase::hardcoreCheck) << "A's check follows B's ring";
}

TEST(HeldBackOrder, AHeldBackAlarmMovedMeanwhileRingsOnlyAtItsNewTime)
{
    EngineHarness h(mondayAt(6, 59, 58));
    h.addAlarm(7, 0).label = "A";
    Alarm& moved = h.addAlarm(7, 1);
    moved.label = "B";
    const auto b = moved.id;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(7, 1, 30)); // B is held back behind A's ring
    h.store.find(b)->minute = 30;
    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    EXPECT_FALSE(h.session()) << "B rang for 07:01, a time it no longer has; on screen: "
                              << describeScreen(h.session());

    h.advanceTo(mondayAt(7, 30, 5));
    EXPECT_TRUE(ringsNow(h, b)) << "on screen: " << describeScreen(h.session());
    h.solveAll();
    h.advance(11);
    h.advanceTo(mondayAt(7, 45));
    EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
}

TEST(HeldBackOrder, AHeldBackAlarmEditedButNotMovedStillRingsAsItNowStands)
{
    EngineHarness h(mondayAt(6, 59, 58));
    h.addAlarm(7, 0).label = "A";
    Alarm& edited = h.addAlarm(7, 1);
    edited.label = "B";
    const auto b = edited.id;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(7, 1, 30));
    h.store.find(b)->label = "B, renamed";
    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    ASSERT_TRUE(ringsNow(h, b)) << "on screen: " << describeScreen(h.session());
    EXPECT_EQ(h.session()->alarm().label, "B, renamed");
}

// --- What a held-back occurrence survives while it waits ---

struct WaitingChange {
    const char* name;
    std::function<void(EngineHarness&, const Uuid& waiting)> change;
    // Only the user's own edits of the waiting alarm drop its occurrence.
    bool stillRings;
};

void PrintTo(const WaitingChange& c, std::ostream* os)
{
    *os << c.name;
}

class HeldBackOccurrence : public ::testing::TestWithParam<WaitingChange> {};

TEST_P(HeldBackOccurrence, RingsOnceUnlessTheUserEditedItAway)
{
    const auto& c = GetParam();
    EngineHarness h(mondayAt(6, 59, 58));
    h.addAlarm(7, 0).label = "A";
    Alarm& waiting = h.addAlarm(7, 1);
    waiting.label = "B";
    const auto b = waiting.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 5)); // B fell due at 07:01 behind A's ring

    c.change(h, b);
    h.time.runPending();
    h.advance(6);
    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    if (!c.stillRings) {
        EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
        return;
    }
    ASSERT_TRUE(ringsNow(h, b)) << "on screen: " << describeScreen(h.session());
    ASSERT_NO_FATAL_FAILURE(solveAndLetCelebrationClose(h));
    // Once: a clock that comes round to 07:01 again brings no second ring.
    h.advanceTo(std::max(h.time.now(), mondayAt(7, 1)) + std::chrono::minutes(10));
    EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
}

INSTANTIATE_TEST_SUITE_P(
    HeldBackOrder, HeldBackOccurrence,
    ::testing::Values(
        // 07:01 in Berlin was 06:01 here, and in New York is 12:01.
        WaitingChange{"ZoneMovedEast", [](EngineHarness& h, const Uuid&) { h.calendar = berlin(); }, true},
        WaitingChange{"ZoneMovedWest", [](EngineHarness& h, const Uuid&) { h.calendar = newYork(); }, true},
        WaitingChange{"ClockSetBack", [](EngineHarness& h, const Uuid&) { h.time.shiftClockTo(mondayAt(6, 30)); },
                      true},
        WaitingChange{"ClockSetForward", [](EngineHarness& h, const Uuid&) { h.time.shiftClockTo(mondayAt(9, 0)); },
                      true},
        WaitingChange{"Renamed",
                      [](EngineHarness& h, const Uuid& b) {
                          h.store.find(b)->label = "B, renamed";
                          h.store.scheduleChanges();
                      },
                      true},
        WaitingChange{"Moved",
                      [](EngineHarness& h, const Uuid& b) {
                          h.store.find(b)->minute = 30;
                          h.store.scheduleChanges();
                      },
                      false},
        WaitingChange{"SwitchedOff",
                      [](EngineHarness& h, const Uuid& b) {
                          h.store.find(b)->isEnabled = false;
                          h.store.scheduleChanges();
                      },
                      false},
        WaitingChange{"Deleted",
                      [](EngineHarness& h, const Uuid& b) {
                          std::erase_if(h.store.alarmList, [&](const Alarm& alarm) { return alarm.id == b; });
                          h.store.scheduleChanges();
                      },
                      false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- How long B waits behind each screen of A, when nobody answers it ---

enum class Screen { prayer, celebration, awakeCheck, hardcoreCheckIdle, hardcoreCheckActive };

struct WaitCase {
    const char* name;
    Screen screen;
    // The longest B may wait after its time (the scheduler's 5 s pass aside).
    Millis bound;
};

void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr std::int64_t longestPrayer = Alarm::prayerChoices.back();
constexpr Millis prayerAnswerWindow = std::chrono::minutes(2);

class WaitBehindScreen : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitBehindScreen, BRingsWithinTheBoundAndBeforeAnythingOfAThatFollows)
{
    const auto c = GetParam();
    EngineHarness h(mondayAt(6, 59, 58));
    Alarm& first = h.addAlarm(12, 0); // rung by hand below
    first.label = "A";
    first.prayerMinutes = c.screen == Screen::prayer ? std::optional<std::int64_t>(longestPrayer) : std::nullopt;
    first.awakeCheck = c.screen == Screen::awakeCheck;
    first.hardcoreCheck = c.screen == Screen::hardcoreCheckIdle || c.screen == Screen::hardcoreCheckActive;
    const auto a = first.id;
    Alarm& second = h.addAlarm(8, 0);
    second.label = "B";
    const auto b = second.id;
    h.controller().scheduler().start();

    // A rings so that its screen opens just before B's time.
    Millis lead = secs(30);
    if (c.screen == Screen::celebration)
        lead = secs(3);
    else if (c.screen == Screen::awakeCheck)
        lead = AwakeCheck::interval + secs(30);
    h.advanceTo(mondayAt(8, 0) - lead);
    h.controller().fire({.alarm = h.alarmNamed(a)});
    h.solveAll();
    if (c.screen != Screen::prayer && c.screen != Screen::celebration)
        h.advance(11);
    if (c.screen == Screen::awakeCheck)
        h.advanceTo(mondayAt(7, 59, 50));
    h.idleTime.touch();
    ASSERT_TRUE(h.session()) << "A's screen did not open";
    ASSERT_EQ(h.session()->alarm().id, a);
    ASSERT_NE(h.session()->phase(), Phase::ringing) << describeScreen(h.session());

    const TimePoint due = mondayAt(8, 0);
    const TimePoint deadline = due + c.bound + AlarmScheduler::tickInterval;
    while (h.time.now() < deadline && !ringsNow(h, b)) {
        ASSERT_FALSE(ringsNow(h, a)) << "A's ring again went ahead of B at " << (h.time.now() - due).count() << " ms";
        h.advance(1);
        if (c.screen == Screen::hardcoreCheckActive)
            h.idleTime.touch();
    }
    EXPECT_TRUE(ringsNow(h, b)) << "B still waits past its bound; on screen: " << describeScreen(h.session());
}

INSTANTIATE_TEST_SUITE_P(
    HeldBackOrder, WaitBehindScreen,
    ::testing::Values(WaitCase{"Prayer", Screen::prayer, std::chrono::minutes(longestPrayer) + prayerAnswerWindow},
                      WaitCase{"Celebration", Screen::celebration, Celebration::plain},
                      // A ring takes the screen from an awake check at once.
                      WaitCase{"AwakeCheck", Screen::awakeCheck, Millis(0)},
                      WaitCase{"HardcoreCheckIdleUser", Screen::hardcoreCheckIdle, HardcoreCheck::idleLimit},
                      WaitCase{"HardcoreCheckActiveUser", Screen::hardcoreCheckActive, HardcoreCheck::duration}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace quellora::testing
