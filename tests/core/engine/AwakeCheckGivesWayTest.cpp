// A ring that falls due takes the screen from an awake check: the user who
// fell asleep over the question hears the ring at its time, not the chime.
// Solving that ring answers the check; snoozed or given up, the check comes
// back once the ring's screen is over, with the time it had left.
#include "core/ringing/AwakeCheckText.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;

// Tests the session pointer first, since there may be none. The alarm is compared along with the
// phase because two alarms take turns on the screen.
bool shows(EngineHarness& h, const Uuid& alarmId, Phase phase)
{
    return h.session() && h.session()->alarm().id == alarmId && h.session()->phase() == phase;
}

// Moves on a second at a time until `done`, at most `span`; the moment it held.
TimePoint stepUntil(EngineHarness& h, Millis span, const std::function<bool()>& done)
{
    // The condition is tested before any step, so no time passes if it already holds. If it never
    // does, the result is merely the end of the span, which is why callers assert the screen
    // afterwards.
    const TimePoint end = h.time.now() + span;
    while (!done() && h.time.now() < end)
        h.advance(1);
    return h.time.now();
}

enum class RingEnd { solved, snoozed, givenUp };

struct EndCase {
    const char* name;
    RingEnd end;
};

// Lets GoogleTest print the case by name instead of dumping its bytes.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class AwakeCheckGivesWay : public ::testing::TestWithParam<EndCase> {};

// A rings at 07:00 and is solved, and its check asks a little after 07:05. B takes the screen at
// 07:06 and ends in one of three ways: solving it settles A's check, the other two bring the check
// back.
TEST_P(AwakeCheckGivesWay, ToARingThatFallsDueAndComesBackOnlyIfThatRingWasNotSolved)
{
    const auto c = GetParam();
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.wakeMacFromSleep = false;
    // An unsolved ring ends by itself after two minutes, inside the three that the given-up case
    // waits.
    h.store.prefs.ringLimitMinutes = 2;
    Alarm& checked = h.addAlarm(7, 0);
    checked.label = "A";
    checked.awakeCheck = true;
    // The id is copied before the next alarm is added, and the reference is not used after that.
    const auto a = checked.id;
    Alarm& due = h.addAlarm(7, 6);
    due.label = "B";
    // Long enough that B's snooze cannot return while the rest of A's answer time, under five
    // minutes, is running.
    due.snoozeMinutes = 10;
    const auto b = due.id;
    h.controller().scheduler().start();

    h.advanceTo(mondayAt(7, 0, 5));
    h.solveAll();
    h.advance(11); // the celebration closes; the check asks five minutes later
    const TimePoint asked = stepUntil(h, std::chrono::minutes(6), [&] { return shows(h, a, Phase::awakeCheck); });
    ASSERT_TRUE(shows(h, a, Phase::awakeCheck)) << describeScreen(h.session());

    const TimePoint taken = stepUntil(h, std::chrono::minutes(2), [&] { return shows(h, b, Phase::ringing); });
    ASSERT_TRUE(shows(h, b, Phase::ringing)) << "B waits behind the check; on screen: " << describeScreen(h.session());
    // The ring may be late by one scheduler tick, plus one second for the steps in which the test
    // looks.
    EXPECT_LE(taken, mondayAt(7, 6) + AlarmScheduler::tickInterval + secs(1));
    EXPECT_FALSE(h.session()->isRecheck());
    EXPECT_EQ(h.audio.starts.back().sound.kind, h.store.find(b)->sound.kind) << "B's sound, not the chime";
    EXPECT_TRUE(h.audio.playing);
    // What A's question still had when B took over. Asked at 07:05:10 with a five-minute window
    // and covered at 07:06:00, it would have 4 min 10 s left.
    const Millis left = asked + AwakeCheck::interval - taken;

    switch (c.end) {
    case RingEnd::solved: {
        h.solveAll();
        h.advance(11);
        EXPECT_FALSE(h.session()) << "B's solve answered A's check; on screen: " << describeScreen(h.session());
        // One entry for A's solve and one for B's: answering the check this way adds no third.
        EXPECT_EQ(h.store.wakeHistory.size(), 2u);
        // Far beyond the moment at which A's window would have run out, so a check that was merely
        // hidden would have rung by now.
        h.advanceTo(mondayAt(7, 40));
        EXPECT_FALSE(h.session()) << "A rang again though the user was up; on screen: " << describeScreen(h.session());
        EXPECT_FALSE(h.audio.playing);
        EXPECT_FALSE(h.power.ringingHeld);
        EXPECT_FALSE(h.power.preFireHeld);
        EXPECT_FALSE(h.lidGuard.protecting);
        return;
    }
    case RingEnd::snoozed:
        // Time spent on B's screen must not be taken from A's: `left` was fixed when B took over
        // and is measured again from `back`.
        h.advance(30);
        h.report(&RingingActions::snooze);
        break;
    case RingEnd::givenUp:
        stepUntil(h, std::chrono::minutes(3), [&] { return !shows(h, b, Phase::ringing); });
        break;
    }
    // Read before the clock moves on, as the start of the resumed window.
    const TimePoint back = h.time.now();
    ASSERT_TRUE(shows(h, a, Phase::awakeCheck))
        << "A's check did not come back; on screen: " << describeScreen(h.session());
    EXPECT_TRUE(h.audio.playing) << "the chime again";

    // Unanswered, A rings again when the time it had left runs out.
    const TimePoint rang = stepUntil(h, AwakeCheck::interval + secs(5), [&] { return shows(h, a, Phase::ringing); });
    ASSERT_TRUE(shows(h, a, Phase::ringing)) << describeScreen(h.session());
    EXPECT_TRUE(h.session()->isRecheck());
    // The 1.5 seconds allow for stepping in whole seconds. A fresh window would be too long by the
    // time A had already waited, some 50 seconds, and fail.
    EXPECT_NEAR(static_cast<double>((rang - back).count()), static_cast<double>(left.count()), 1500.0)
        << "the check came back with its whole window instead of the time it had left";
}

// The last argument names each test after its case. Such names may hold letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(AwakeCheckGivesWay, AwakeCheckGivesWay,
                         ::testing::Values(EndCase{"RingSolved", RingEnd::solved},
                                           EndCase{"RingSnoozed", RingEnd::snoozed},
                                           EndCase{"RingGivenUp", RingEnd::givenUp}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct ClockCase {
    const char* name;
    Millis shift;
    // The hour that 07:05 became.
    int hourAfter;
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class AwakeCheckThroughAClockChange : public ::testing::TestWithParam<ClockCase> {};

// The clock moves an hour while "Still awake?" waits; a ring then takes the
// screen and is given up. The check comes back with the real time it had
// left, says so, and rings again when that runs out.
TEST_P(AwakeCheckThroughAClockChange, KeepsTheTimeItHadLeft)
{
    const auto c = GetParam();
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.wakeMacFromSleep = false;
    h.store.prefs.ringLimitMinutes = 2;
    Alarm& checked = h.addAlarm(7, 0);
    checked.awakeCheck = true;
    const auto a = checked.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    h.solveAll();
    h.advance(11);
    const TimePoint asked = stepUntil(h, std::chrono::minutes(6), [&] { return shows(h, a, Phase::awakeCheck); });
    ASSERT_TRUE(shows(h, a, Phase::awakeCheck)) << describeScreen(h.session());
    // The full window before the clock moves, to compare with the shorter one further down.
    EXPECT_EQ(ringing::awakeCheckMessage(h.session()->awakeAnswerWindow()),
              "No answer in 5 minutes, and it rings again.");

    h.advance(40);
    // Taken before the shift. A difference across it would be wrong by a whole hour.
    const Millis waited = h.time.now() - asked;
    h.time.shiftClockTo(h.time.now() + c.shift);
    // The user then sets a one-shot alarm for a minute or so later.
    const Alarm due = alarmAt(c.hourAfter, 7);
    const auto b = due.id;
    h.store.alarmList.push_back(due);
    // The alarm was put straight into the list, so the change has to be announced for the
    // scheduler to take it in.
    h.store.scheduleChanges();
    // A second starting point on the new clock: each difference below has both ends on the same
    // side of the shift.
    const TimePoint changed = h.time.now();
    const TimePoint taken = stepUntil(h, std::chrono::minutes(2), [&] { return shows(h, b, Phase::ringing); });
    ASSERT_TRUE(shows(h, b, Phase::ringing)) << describeScreen(h.session());
    // Real time, added up from the two parts. With 40 s before the shift and, say, 65 s after it,
    // 300 - 40 - 65 leaves 195 s.
    const Millis left = AwakeCheck::interval - waited - (taken - changed);

    stepUntil(h, std::chrono::minutes(3), [&] { return !shows(h, b, Phase::ringing); });
    const TimePoint back = h.time.now();
    ASSERT_TRUE(shows(h, a, Phase::awakeCheck))
        << "A's check did not come back; on screen: " << describeScreen(h.session());
    // An assertion, because the window is optional and is dereferenced next.
    ASSERT_TRUE(h.session()->awakeAnswerWindow());
    EXPECT_NEAR(static_cast<double>(h.session()->awakeAnswerWindow()->count()), static_cast<double>(left.count()),
                1500.0);
    // Some 195 seconds are told as three minutes. The five from before would promise the user time
    // that is no longer there.
    EXPECT_EQ(ringing::awakeCheckMessage(h.session()->awakeAnswerWindow()),
              "No answer in 3 minutes, and it rings again.")
        << "it says what is left";

    const TimePoint rang = stepUntil(h, AwakeCheck::interval + secs(5), [&] { return shows(h, a, Phase::ringing); });
    ASSERT_TRUE(shows(h, a, Phase::ringing)) << describeScreen(h.session());
    EXPECT_NEAR(static_cast<double>((rang - back).count()), static_cast<double>(left.count()), 1500.0);
}

// Set back an hour, 07:05 becomes 06:05 and the new alarm is at 06:07; set forward, it is at
// 08:07.
INSTANTIATE_TEST_SUITE_P(AwakeCheckGivesWay, AwakeCheckThroughAClockChange,
                         ::testing::Values(ClockCase{"ClockSetBack", -Millis(std::chrono::hours(1)), 6},
                                           ClockCase{"ClockSetForward", Millis(std::chrono::hours(1)), 8}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AwakeCheckGivesWay, AnsweringTheCheckThatCameBackEndsIt)
{
    EngineHarness h(mondayAt(6, 59, 58));
    Alarm& checked = h.addAlarm(7, 0);
    checked.awakeCheck = true;
    const auto a = checked.id;
    Alarm& due = h.addAlarm(7, 6);
    due.snoozeMinutes = 10;
    const auto b = due.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    h.solveAll();
    // Passes the moment of the question, shortly after 07:05, and stops just after B is due.
    h.advanceTo(mondayAt(7, 6, 5));
    ASSERT_TRUE(shows(h, b, Phase::ringing)) << describeScreen(h.session());
    h.report(&RingingActions::snooze);
    // The check is back with the snooze itself, with no time passing in between.
    ASSERT_TRUE(shows(h, a, Phase::awakeCheck)) << describeScreen(h.session());

    h.report(&RingingActions::awakeConfirmed);
    EXPECT_FALSE(h.session());
    // Late enough for both: the rest of A's window would have ended before 07:12, and B's ten
    // minutes from 07:06:05 end at 07:16:05.
    h.advanceTo(mondayAt(7, 16, 30));
    EXPECT_FALSE(shows(h, a, Phase::ringing)) << "confirmed: no ring again; on screen: " << describeScreen(h.session());
    EXPECT_TRUE(shows(h, b, Phase::ringing)) << "B's snooze still returns; on screen: " << describeScreen(h.session());
}

} // namespace
} // namespace quellora::testing
