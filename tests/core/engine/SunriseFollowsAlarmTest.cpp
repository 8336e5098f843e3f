// A sunrise leads up to one occurrence of its alarm as the alarm stands: when
// that occurrence goes (deleted, switched off, skipped, the zone moved it) the
// sunrise ends without a trace, when the alarm moves it starts over from the
// new lead, and it never sounds past its occurrence and the ring limit.
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace quellora::testing {
namespace sunrise_follows_alarm {
namespace {

using Phase = RingingSession::Phase;

// A daily 07:00 alarm with a ten-minute sunrise, up at 06:55.
struct SunriseUp {
    // Two seconds before 06:50, where the ten-minute lead to 07:00 begins, so the scheduler sees
    // the lead start and does not join it halfway.
    EngineHarness h{mondayAt(6, 49, 58)};
    Uuid id;

    SunriseUp()
    {
        h.store.prefs.wakeMacFromSleep = false; // the hold before an alarm spans only its last 15 minutes
        Alarm& alarm = h.addAlarm(7, 0);
        alarm.label = "A";
        alarm.gentleWake = true;
        alarm.gentleWakeLeadMinutes = 10;
        id = alarm.id;
        // The alarm is complete before the scheduler starts, so its first pass already knows the
        // sunrise and its lead. Advancing to 06:55 leaves the sunrise half over.
        h.controller().scheduler().start();
        h.advanceTo(mondayAt(6, 55));
    }

    // True when the session on screen is this alarm's sunrise for the given occurrence. The
    // session is tested first, so with nothing on screen the answer is false and no null pointer
    // is followed; a ring of the same alarm is false too, because its phase is not gentle.
    bool sunriseFor(TimePoint occurrence)
    {
        const auto session = h.session();
        return session && session->alarm().id == id && session->phase() == Phase::gentle
               && session->scheduledFireDate() == occurrence;
    }
};

struct GoneCase {
    const char* name;
    std::function<void(EngineHarness&, const Uuid&)> change;
    // The change's own record: a skip this close to the alarm counts as an early wake.
    std::size_t wakesRecorded;
};

// GoogleTest finds this by argument lookup and prints the case by name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const GoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunriseWhoseOccurrenceGoes : public ::testing::TestWithParam<GoneCase> {};

// Each case removes the 07:00 occurrence while its sunrise is playing. The test then looks twice:
// shortly after the change, for anything the sunrise left running, and at 07:20, for a ring that
// came after all.
TEST_P(SunriseWhoseOccurrenceGoes, EndsQuietlyAndTheAlarmDoesNotRingAtItsTime)
{
    const auto& c = GetParam();
    SunriseUp up;
    EngineHarness& h = up.h;
    ASSERT_TRUE(up.sunriseFor(mondayAt(7, 0))) << describeScreen(h.session());
    ASSERT_TRUE(h.audio.playing);
    // The count is taken before the change, so marks made while the sunrise came up are not blamed
    // on its end.
    const auto triggeredBefore = h.store.triggeredCalls.size();

    c.change(h, up.id);
    // Running the queue is enough for the cases that signal the store. Replacing the calendar
    // sends no signal, so that case relies on the six seconds that follow.
    h.time.runPending();
    h.advance(6); // a zone change is seen by the next pass

    EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
    // Sound, window, ringing hold, pre-fire hold and lid guard are checked one by one, since a
    // session can be gone while one of them is still held, which would keep the machine awake or
    // noisy.
    EXPECT_FALSE(h.audio.playing);
    EXPECT_FALSE(h.ringingWindows.up);
    EXPECT_FALSE(h.power.ringingHeld);
    EXPECT_FALSE(h.power.preFireHeld);
    EXPECT_FALSE(h.lidGuard.protecting);
    EXPECT_EQ(h.store.wakeHistory.size(), c.wakesRecorded) << "the sunrise's end records nothing";
    // An upper bound, not an equality: a skip may mark the alarm once as part of its own record,
    // while the cases with 0 wakes leave no room for a mark.
    EXPECT_LE(h.store.triggeredCalls.size(), triggeredBefore + c.wakesRecorded) << "nor marks the alarm";

    // Twenty minutes past the old time, late enough to catch a ring that was merely delayed.
    h.advanceTo(mondayAt(7, 20));
    EXPECT_FALSE(h.session()) << "at 07:20, on screen: " << describeScreen(h.session());
    EXPECT_FALSE(h.audio.playing);
}

// The function at the end builds each test's name from the case name, so these names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SunriseFollowsAlarm, SunriseWhoseOccurrenceGoes,
    ::testing::Values(GoneCase{"Deleted",
                               [](EngineHarness& h, const Uuid& id) {
                                   std::erase_if(h.store.alarmList, [&](const Alarm& a) { return a.id == id; });
                                   h.store.scheduleChanges();
                               },
                               0},
                      GoneCase{"SwitchedOff",
                               [](EngineHarness& h, const Uuid& id) {
                                   h.store.find(id)->isEnabled = false;
                                   h.store.scheduleChanges();
                               },
                               0},
                      GoneCase{"SkipNext", [](EngineHarness& h, const Uuid& id) { h.controller().skipNext(id); }, 1},
                      // 07:00 in Berlin was 06:00 here: today's occurrence is gone.
                      GoneCase{"ZoneMovedItIntoThePast", [](EngineHarness& h, const Uuid&) { h.calendar = berlin(); },
                               0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SunriseFollowsAlarm, ASunriseSwitchedOffLeavesTheAlarmToRingAtItsTime)
{
    SunriseUp up;
    EngineHarness& h = up.h;
    // Only the sunrise is taken away here; the 07:00 occurrence still stands. The session has to
    // end at 06:55 and a new one has to come up at 07:00 in the ringing phase.
    h.store.find(up.id)->gentleWake = false;
    h.store.scheduleChanges();
    h.time.runPending();
    EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
    EXPECT_FALSE(h.audio.playing);

    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
}

// One way of moving the occurrence or its lead. newOccurrence is a moment on the test's own time
// line, also for the zone cases, and leadMinutes is the lead after the change, from which the test
// works out when the next sunrise is due.
struct MoveCase {
    const char* name;
    std::function<void(EngineHarness&, const Uuid&)> change;
    TimePoint newOccurrence;
    std::int64_t leadMinutes;
    // Whether the new lead has already begun at 06:55.
    bool leadBegun;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunriseWhoseAlarmMoves : public ::testing::TestWithParam<MoveCase> {};

// The change comes at 06:55 in a running sunrise. Either the new lead covers that moment and a
// sunrise for the new occurrence is up within seconds, or the screen goes dark until the new lead
// begins. Both paths meet again shortly before the new time, where the sunrise must still be up
// and not yet ringing.
TEST_P(SunriseWhoseAlarmMoves, StartsOverFromTheNewLeadAndRingsOnlyAtTheNewTime)
{
    const auto& c = GetParam();
    SunriseUp up;
    EngineHarness& h = up.h;
    ASSERT_TRUE(up.sunriseFor(mondayAt(7, 0))) << describeScreen(h.session());

    c.change(h, up.id);
    h.time.runPending();
    // Gives the cases that send no store signal, a new zone or a shifted clock, time for a pass to
    // notice.
    h.advance(6);
    if (c.leadBegun) {
        EXPECT_TRUE(up.sunriseFor(c.newOccurrence)) << "on screen: " << describeScreen(h.session());
    } else {
        EXPECT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
        EXPECT_FALSE(h.audio.playing);
        // For MovedLater this is 08:00 less 10 minutes, 07:50; for LeadShortened it is 07:00 less
        // 2 minutes, 06:58.
        const TimePoint leadStart = c.newOccurrence - std::chrono::minutes(c.leadMinutes);
        // The six seconds on either side leave room for a pass to run, so the test pins the start
        // to the lead without demanding the exact second.
        h.advanceTo(leadStart - secs(6));
        EXPECT_FALSE(h.session()) << "before the new lead, on screen: " << describeScreen(h.session());
        h.advanceTo(leadStart + secs(6));
        EXPECT_TRUE(up.sunriseFor(c.newOccurrence)) << "on screen: " << describeScreen(h.session());
        // Six seconds are 1 percent of a ten-minute lead and 5 percent of the two-minute one, so
        // both stay below 0.1. A sunrise that carried on from the old one would already be about
        // halfway.
        EXPECT_LT(h.session()->sunriseProgress(), 0.1) << "a sunrise from the start of its lead";
    }

    h.advanceTo(c.newOccurrence - secs(6));
    EXPECT_TRUE(up.sunriseFor(c.newOccurrence)) << "on screen: " << describeScreen(h.session());
    h.advanceTo(c.newOccurrence + secs(6));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    // Moving the alarm ends one sunrise and starts another, and neither step may count as a wake.
    EXPECT_EQ(h.store.wakeHistory.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SunriseFollowsAlarm, SunriseWhoseAlarmMoves,
                         ::testing::Values(MoveCase{"MovedLater",
                                                    [](EngineHarness& h, const Uuid& id) {
                                                        h.store.find(id)->hour = 8;
                                                        h.store.scheduleChanges();
                                                    },
                                                    mondayAt(8, 0), 10, false},
                                           MoveCase{"MovedALittle",
                                                    [](EngineHarness& h, const Uuid& id) {
                                                        // At 07:02 the lead begins at 06:52, so 06:55 is
                                                        // already three minutes into it and the sunrise must
                                                        // come back at once.
                                                        h.store.find(id)->minute = 2;
                                                        h.store.scheduleChanges();
                                                    },
                                                    mondayAt(7, 2), 10, true},
                                           MoveCase{"LeadShortened",
                                                    [](EngineHarness& h, const Uuid& id) {
                                                        // The occurrence stays at 07:00 but its lead now
                                                        // begins at 06:58, so at 06:55 the sunrise has to go
                                                        // and return three minutes later.
                                                        h.store.find(id)->gentleWakeLeadMinutes = 2;
                                                        h.store.scheduleChanges();
                                                    },
                                                    mondayAt(7, 0), 2, false},
                                           // 07:00 in New York is 12:00 here.
                                           MoveCase{"ZoneMovedItLater",
                                                    [](EngineHarness& h, const Uuid&) { h.calendar = newYork(); },
                                                    mondayAt(12, 0), 10, false},
                                           // 06:55 becomes 05:55: the lead lies ahead again.
                                           MoveCase{"ClockSetBackAnHour",
                                                    [](EngineHarness& h, const Uuid&) {
                                                        h.time.shiftClockTo(mondayAt(5, 55));
                                                    },
                                                    mondayAt(7, 0), 10, false},
                                           // 06:55 becomes 06:53: still inside the lead.
                                           MoveCase{"ClockSetBackWithinTheLead",
                                                    [](EngineHarness& h, const Uuid&) {
                                                        h.time.shiftClockTo(mondayAt(6, 53));
                                                    },
                                                    mondayAt(7, 0), 10, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SunriseFollowsAlarm, AnOccurrenceThatRangGetsNoSecondSunriseWhenTheClockComesRoundAgain)
{
    // A's 07:00 ring is snoozed for half an hour and the clock is then set
    // back: 07:00 belongs to the snoozed ring, so no sunrise leads up to it
    // again (nor gives up the ring at its limit), and the return comes after
    // the half hour with its count.
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.ringLimitMinutes = 15;
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    alarm.snoozeMinutes = 30;
    const Uuid id = alarm.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_TRUE(h.session());
    h.report(&RingingActions::snooze);
    h.time.shiftClockTo(mondayAt(6, 55));

    // The snooze counts elapsed time: thirty minutes from the moment the clock reads 06:55, so
    // 07:25, and not the 07:30 that the clock would have shown before it was set back.
    const TimePoint returns = mondayAt(7, 25);
    // Goes second by second up to 07:24:59, because a sunrise that flashed up and ended would be
    // missed by one long step. The walk passes 07:00, where the occurrence comes round again, and
    // 07:15, where a ring from then would reach its limit.
    while (h.time.now() + secs(1) < returns) {
        h.advance(1);
        ASSERT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
    }
    EXPECT_FALSE(h.audio.playing);
    h.advanceTo(returns);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    // The count of 1 proves that this is the snoozed ring coming back, not a fresh ring for the
    // repeated 07:00.
    EXPECT_EQ(h.session()->snoozeCount(), 1);
    h.solveAll();
    // The whole round, with its snooze and its second 07:00, leaves one wake and one mark.
    EXPECT_EQ(h.store.wakeHistory.size(), 1u);
    ASSERT_EQ(h.store.triggeredCalls.size(), 1u);
    EXPECT_EQ(h.store.triggeredCalls.back().first, id);
}

} // namespace
} // namespace sunrise_follows_alarm
} // namespace quellora::testing
