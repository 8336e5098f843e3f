// A ring that falls due while another flow is up rings once, soon and in order;
// a pending snooze keeps the machine awake; a dead output cannot keep a ring up.
#include "support/EngineHarness.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// A sunrise, a celebration or another alarm's ring on screen gives false, and so does no session
// at all, which the first test catches before anything is dereferenced.
bool isRinging(EngineHarness& h, const Uuid& alarmId)
{
    return h.session() && h.session()->alarm().id == alarmId && h.session()->phase() == Phase::ringing;
}

// A failed ASSERT here returns from this helper only, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void endCelebration(EngineHarness& h)
{
    ASSERT_TRUE(h.session());
    ASSERT_EQ(h.session()->phase(), Phase::celebration);
    h.report(&RingingActions::startDay);
    // What follows a flow is queued work, so it has to run before the caller looks at the screen.
    h.time.runPending();
}

Millis minutes(std::int64_t count)
{
    return Millis(count * 60 * 1000);
}

// --- A snooze return that meets its own alarm's ring ---

enum class EarlierRing { sunriseSnoozed, idleGuardRingSnoozed };
enum class RingEnd { solved, givenUp };

// One way for A to have a snooze pending before 07:00, paired with one way for its 07:00 ring to
// end.
struct OwnSnoozeCase {
    const char* name;
    EarlierRing earlier;
    RingEnd end;
};

// The result becomes part of a generated test name, where only letters, digits and underscores are
// allowed.
const char* endName(RingEnd end)
{
    return end == RingEnd::solved ? "Solved" : "GivenUp";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const OwnSnoozeCase& c, std::ostream* os)
{
    *os << c.name;
}

void PrintTo(RingEnd end, std::ostream* os)
{
    *os << endName(end);
}

class OwnSnoozeReturn : public ::testing::TestWithParam<OwnSnoozeCase> {};

// A is snoozed at 06:56 for 5 minutes, so its return falls due at 07:01 while its own 07:00 ring
// is up. Once that ring ends, solved or given up, the held-back return must not bring A up again.
TEST_P(OwnSnoozeReturn, DoesNotRingAgainOnceTheAlarmsOwnRingHasEnded)
{
    const auto c = GetParam();
    EngineHarness h(mondayAt(6, 49, 58));
    Alarm& stored = h.addAlarm(7, 0);
    stored.label = "A";
    stored.snoozeMinutes = 5;
    // With the sunrise on, the 10-minute lead begins at 06:50, two seconds after the clock's
    // start, so a session is already up at 06:56. With it off, nothing is on screen until the idle
    // guard's ring is fired by hand.
    stored.gentleWake = c.earlier == EarlierRing::sunriseSnoozed;
    stored.gentleWakeLeadMinutes = 10;
    // Copied only after the fields are set, because this copy is what the idle-guard case fires.
    const Alarm alarm = stored;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(6, 56));
    if (c.earlier == EarlierRing::idleGuardRingSnoozed)
        h.controller().fire({.alarm = alarm, .trigger = Trigger::idleGuard, .idleMinutes = 12});
    ASSERT_TRUE(h.session()) << "no earlier ring of A to snooze";
    h.report(&RingingActions::snooze); // comes back at 07:01, after A's own time

    // Half a minute past the return's time, so the return has already met the ring on screen.
    h.advanceTo(mondayAt(7, 1, 30));
    ASSERT_TRUE(isRinging(h, alarm.id)) << "on screen: " << describeScreen(h.session());
    // The return would carry count 1, so a scheduled trigger with count 0 shows that the 07:00
    // occurrence kept the screen.
    ASSERT_EQ(h.session()->trigger(), Trigger::scheduled);
    ASSERT_EQ(h.session()->snoozeCount(), 0) << "A's own occurrence should be the ring on screen";

    if (c.end == RingEnd::solved) {
        h.solveAll();
        ASSERT_NO_FATAL_FAILURE(endCelebration(h));
    } else {
        // The limit runs from 07:00, not from the return at 07:01; the 10 s are slack.
        h.advanceTo(mondayAt(7, 0) + minutes(h.store.prefs.effectiveRingLimitMinutes()) + secs(10));
    }
    EXPECT_FALSE(h.session()) << "after A's ring ended, on screen: " << describeScreen(h.session());
    // A second look, for a return that was merely put off instead of dropped when the ring ended.
    h.advanceTo(mondayAt(7, 20));
    EXPECT_FALSE(h.session()) << "later, on screen: " << describeScreen(h.session());
}

INSTANTIATE_TEST_SUITE_P(LateAndRepeatedRings, OwnSnoozeReturn,
                         ::testing::Values(
                             OwnSnoozeCase{"SunriseSnoozedRingSolved", EarlierRing::sunriseSnoozed, RingEnd::solved},
                             OwnSnoozeCase{"SunriseSnoozedRingGivenUp", EarlierRing::sunriseSnoozed, RingEnd::givenUp},
                             OwnSnoozeCase{"IdleGuardSnoozedRingSolved", EarlierRing::idleGuardRingSnoozed,
                                           RingEnd::solved},
                             OwnSnoozeCase{"IdleGuardSnoozedRingGivenUp", EarlierRing::idleGuardRingSnoozed,
                                           RingEnd::givenUp}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// --- A pending snooze while another alarm rings and ends ---

class SnoozeDuringAnotherRing : public ::testing::TestWithParam<RingEnd> {};

// A's snooze runs from 06:00:05 to 06:30:05, and B rings and ends inside it. Ending B must release
// only what B needed: the holds and the lid protection still serve A's pending return.
TEST_P(SnoozeDuringAnotherRing, KeepsItsHoldsAndLidProtectionWhenTheOtherRingEnds)
{
    EngineHarness h(mondayAt(5, 59, 58));
    Alarm& snoozedAlarm = h.addAlarm(6, 0);
    snoozedAlarm.label = "A";
    snoozedAlarm.snoozeMinutes = 30; // outlasts the other ring's limit
    // The id is copied out so that later checks do not depend on the reference staying valid once
    // B is added.
    const auto snoozed = snoozedAlarm.id;
    h.addAlarm(6, 1).label = "B";
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(6, 0, 5));
    ASSERT_TRUE(isRinging(h, snoozed)) << "on screen: " << describeScreen(h.session());
    h.report(&RingingActions::snooze);
    // These set the baseline: all three are in force from the snooze on, before B's ring could
    // have taken them itself.
    ASSERT_TRUE(h.power.ringingHeld);
    ASSERT_TRUE(h.power.preFireHeld);
    ASSERT_TRUE(h.lidGuard.protecting);

    h.advanceTo(mondayAt(6, 1, 5));
    ASSERT_TRUE(h.session());
    ASSERT_EQ(h.session()->alarm().label, "B");
    if (GetParam() == RingEnd::solved) {
        h.solveAll();
        ASSERT_NO_FATAL_FAILURE(endCelebration(h));
    } else {
        h.advanceTo(mondayAt(6, 1) + minutes(h.store.prefs.effectiveRingLimitMinutes()) + secs(10));
    }
    ASSERT_FALSE(h.session()) << "on screen: " << describeScreen(h.session());
    ASSERT_TRUE(h.controller().isSnoozePending());

    // B is gone and A's return is still ten minutes off, so only the pending snooze can account
    // for the holds here.
    h.advanceTo(mondayAt(6, 20));
    EXPECT_TRUE(h.power.ringingHeld) << "the ringing hold was let go while A's snooze runs";
    EXPECT_TRUE(h.power.preFireHeld) << "the pre-fire hold was let go while A's snooze runs";
    EXPECT_TRUE(h.lidGuard.protecting) << "lid protection stopped while A's snooze runs";

    // Five seconds after the return is due, it must still ring although another flow came and went
    // in between.
    h.advanceTo(mondayAt(6, 30, 10));
    EXPECT_TRUE(isRinging(h, snoozed)) << "on screen: " << describeScreen(h.session());
}

INSTANTIATE_TEST_SUITE_P(LateAndRepeatedRings, SnoozeDuringAnotherRing,
                         ::testing::Values(RingEnd::solved, RingEnd::givenUp),
                         [](const auto& testCase) { return std::string(endName(testCase.param)); });

// --- Order after a flow ends, and sunrises ---

TEST(LateAndRepeatedRings, HeldBackDueAlarmRingsBeforeASunriseThatBeganMeanwhile)
{
    // When A ends at about 06:06, both B, due since 06:01, and C's sunrise, begun at 06:05, want
    // the screen. The ring that is overdue must win over the sunrise, whose own alarm is not due
    // until 06:15.
    EngineHarness h(mondayAt(5, 59, 58));
    h.addAlarm(6, 0).label = "A";
    Alarm& held = h.addAlarm(6, 1);
    held.label = "B";
    const auto heldBack = held.id;
    Alarm& sunrise = h.addAlarm(6, 15);
    sunrise.label = "C";
    sunrise.gentleWake = true;
    sunrise.gentleWakeLeadMinutes = 10; // the lead begins at 06:05, during A's ring
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(6, 6));
    ASSERT_TRUE(h.session());
    ASSERT_EQ(h.session()->alarm().label, "A");
    ASSERT_EQ(h.session()->phase(), Phase::ringing);
    h.solveAll();
    ASSERT_NO_FATAL_FAILURE(endCelebration(h));

    EXPECT_TRUE(isRinging(h, heldBack)) << "B fell due at 06:01; on screen instead: " << describeScreen(h.session());
}

TEST(LateAndRepeatedRings, AlarmDueDuringAnotherAlarmsSunriseRingsAtOnceAndTheSunriseAlarmStillRingsAtItsTime)
{
    // C's sunrise starts at 06:50 and B falls due five minutes into it. A sunrise gives way to a
    // due ring, then resumes, and C still rings at 07:00.
    EngineHarness h(mondayAt(6, 49, 58));
    Alarm& sunriseAlarm = h.addAlarm(7, 0);
    sunriseAlarm.label = "C";
    sunriseAlarm.gentleWake = true;
    sunriseAlarm.gentleWakeLeadMinutes = 10;
    const auto sunrise = sunriseAlarm.id;
    Alarm& dueAlarm = h.addAlarm(6, 55);
    dueAlarm.label = "B";
    const auto due = dueAlarm.id;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(6, 54));
    ASSERT_TRUE(h.session());
    ASSERT_EQ(h.session()->alarm().id, sunrise);
    ASSERT_EQ(h.session()->phase(), Phase::gentle);

    // The scheduler notices due alarms on its ticks, so a ring may come up to one interval late;
    // the extra second is slack.
    h.advanceTo(mondayAt(6, 55) + AlarmScheduler::tickInterval + secs(1));
    ASSERT_TRUE(isRinging(h, due)) << "B is due since 06:55; on screen instead: " << describeScreen(h.session());
    h.solveAll();
    ASSERT_NO_FATAL_FAILURE(endCelebration(h));
    // C's sunrise starts again as far along as the clock is: half way.
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, sunrise);
    EXPECT_EQ(h.session()->phase(), Phase::gentle);
    // At 06:55, 5 of the 10 minutes have passed, hence 0.5; restarting from zero would fail. The
    // tolerance of 0.02 is 12 s of the lead, which covers the tick delay and the added second.
    EXPECT_NEAR(h.session()->sunriseProgress(), 0.5, 0.02);

    h.advanceTo(mondayAt(6, 59, 59));
    EXPECT_FALSE(isRinging(h, sunrise)) << "C rang before its time";
    h.advanceTo(mondayAt(7, 0) + AlarmScheduler::tickInterval + secs(1));
    EXPECT_TRUE(isRinging(h, sunrise)) << "C's own time has come; on screen: " << describeScreen(h.session());
}

// --- A ring whose output will not start ---

TEST(LateAndRepeatedRings, DeadOutputStillEscalatesAndGivesUpCountedFromTheRingsStart)
{
    // The scheduler is never started here; the ring is fired directly, so its start is known
    // exactly.
    EngineHarness h;
    h.audio.broken = true;
    Alarm& stored = h.addAlarm(6, 0);
    stored.label = "A";
    stored.extraLoud = true;
    const Alarm alarm = stored;
    // Read before firing, so that both deadlines below are measured from the ring itself and not
    // from a later attempt to start the output.
    const auto ringStart = h.time.now();
    h.controller().fire({.alarm = alarm});
    ASSERT_TRUE(h.session());
    // Counts attempts, which the fake must record even while broken, and reads the list afresh on
    // each call.
    const auto loudStarts = [&] {
        return std::count_if(h.audio.starts.begin(), h.audio.starts.end(),
                             [](const FakeAlarmAudio::Start& start) { return start.extraLoud; });
    };

    h.advanceTo(ringStart + RingAttention::inactivityWindow - secs(1));
    ASSERT_EQ(loudStarts(), 0) << "escalated before 30 s without input";
    h.advanceTo(ringStart + RingAttention::inactivityWindow + secs(1));
    EXPECT_GT(loudStarts(), 0) << "no extra-loud start 30 s into the ring; starts so far: " << h.audio.starts.size();

    // If failed starts pushed the limit back, the session would still be up one second after it.
    h.advanceTo(ringStart + minutes(h.store.prefs.effectiveRingLimitMinutes()) + secs(1));
    EXPECT_FALSE(h.session()) << "the ring limit passed; on screen: " << describeScreen(h.session());
    EXPECT_FALSE(h.power.ringingHeld) << "the ringing hold outlived the ring limit";
}

} // namespace
} // namespace quellora::testing

// --- A sunrise and what happens to it ---

namespace quellora::testing {
namespace {

TEST(SunriseToRing, AnEditDuringTheSunriseCountsForTheRing)
{
    EngineHarness h(mondayAt(6, 49, 58));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    alarm.volume = 0.5;
    const auto id = alarm.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 55));
    ASSERT_EQ(h.session()->phase(), Phase::gentle);
    // The store is changed in place with no schedule notice sent, so the ring has to read the
    // alarm again at 07:00 instead of using what the sunrise began with.
    h.store.find(id)->volume = 0.9;
    h.store.find(id)->extraLoud = true;

    h.advanceTo(mondayAt(7, 0, 6));
    ASSERT_TRUE(isRinging(h, id));
    EXPECT_FLOAT_EQ(h.audio.starts.back().startVolume, 0.9f);
    // Takes the ring past 30 s without input, when escalation to extra loud is due.
    h.advance(31);
    EXPECT_TRUE(h.audio.starts.back().extraLoud) << "the alarm was made extra loud before it rang";
}

// The mission is started from the sunrise and solved, so the alarm never rings. A second start
// report arriving in the celebration must then change nothing.
TEST(SunriseToRing, AStartReportedAfterTheSunriseTakesNoHolds)
{
    EngineHarness h(mondayAt(6, 49, 58));
    h.volume.outputs["default"].volume = 0.2f;
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 55));
    // Keeps the session itself, so the late report can be sent through the same object the sunrise
    // screen had.
    const auto session = h.session();
    session->actions().startMission(*session);
    h.solveAll();
    ASSERT_EQ(session->phase(), Phase::celebration);
    session->actions().startMission(*session); // a stale report from the sunrise screen
    session->actions().startDay(*session);
    h.time.runPending();
    EXPECT_FALSE(h.power.ringingHeld);
    // The output must end at the user's own level of 0.2, as set at the start.
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.2f);
}

TEST(SunriseToRing, ASunriseThatGaveWayIsHeldAwakeWhenItStartsAgain)
{
    EngineHarness h(mondayAt(6, 49, 58));
    // Turned off so that the final check does not rest on the preference for ringing.
    h.store.prefs.keepAwakeWhileRinging = false;
    Alarm& sunriseAlarm = h.addAlarm(7, 0);
    sunriseAlarm.gentleWake = true;
    sunriseAlarm.gentleWakeLeadMinutes = 10;
    const auto sunrise = sunriseAlarm.id;
    const auto due = h.addAlarm(6, 55).id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 55, 6));
    ASSERT_TRUE(isRinging(h, due));
    h.solveAll();
    ASSERT_NO_FATAL_FAILURE(endCelebration(h));
    ASSERT_EQ(h.session()->alarm().id, sunrise);
    // The sunrise is back on screen at about 06:55 and its alarm is due at 07:00; if the pre-fire
    // hold were not taken anew after B's ring, the computer could sleep through it.
    EXPECT_TRUE(h.power.preFireHeld) << "nothing keeps the computer up for the sunrise's alarm";
}

} // namespace
} // namespace quellora::testing
