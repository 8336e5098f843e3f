// The wake-up screen's reports reach the engine only for the session on
// screen and only where the flow stands to take them: a screen going away,
// a report that does not fit the phase and a screen that outlives the engine
// change nothing.
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using ScreenReport = std::pair<const char*, std::function<void(RingingActions&, const RingingSession&)>>;

// Pairs each report's name with a call that makes it for a session the caller passes in, so the
// tests below can run one table against an ended session, a session in a chosen phase and one
// whose engine is gone. The names also serve as keys: the dropped lists pick their reports by this
// text.
std::vector<ScreenReport> everyScreenReport()
{
    using VideoState = RingingSession::VideoState;
    return {
        {"missionStepSolved", [](RingingActions& a, const RingingSession& s) { a.missionStepSolved(s, {}, 0); }},
        {"solved", [](RingingActions& a, const RingingSession& s) { a.solved(s, {}); }},
        {"snooze", [](RingingActions& a, const RingingSession& s) { a.snooze(s); }},
        {"exit", [](RingingActions& a, const RingingSession& s) { a.exit(s); }},
        {"startMission", [](RingingActions& a, const RingingSession& s) { a.startMission(s); }},
        {"startDay", [](RingingActions& a, const RingingSession& s) { a.startDay(s); }},
        {"awakeConfirmed", [](RingingActions& a, const RingingSession& s) { a.awakeConfirmed(s); }},
        {"amen", [](RingingActions& a, const RingingSession& s) { a.amen(s); }},
        {"evolutionFinished", [](RingingActions& a, const RingingSession& s) { a.evolutionFinished(s); }},
        {"videoStateChanged",
         [](RingingActions& a, const RingingSession& s) { a.videoStateChanged(s, VideoState::playing); }},
        {"videoFailed", [](RingingActions& a, const RingingSession& s) { a.videoFailed(s); }},
        {"leaveVideoStage", [](RingingActions& a, const RingingSession& s) { a.leaveVideoStage(s); }},
    };
}

// Reports such as snooze and solved would fit the second alarm's ringing phase, so the phase
// cannot be what stops them here: only the session passed along, no longer the one on screen,
// tells them apart.
TEST(ScreenReports, AScreenWhoseSessionEndedReachesNothing)
{
    EngineHarness h(mondayAt(6, 59, 55));
    // A copy of the stored alarm, so the video ID set next is on what fire() is given and not in
    // the store.
    Alarm first = h.addAlarm(6, 59);
    first.youtubeVideoID = "abc";
    const Alarm second = h.addAlarm(7, 0);
    h.controller().fire({.alarm = first});
    // Held past the end of its session, so the loop can still report for it.
    const auto gone = h.session();
    h.solveAll();
    h.report(&RingingActions::startDay);
    ASSERT_FALSE(h.session());
    h.controller().fire({.alarm = second});
    const auto ringing = h.session();
    ASSERT_TRUE(ringing);
    // Counted only now, as ending the first session may already have dismissed a window.
    const int dismissed = h.ringingWindows.dismissCalls;

    // One harness serves the whole table, since a dropped report leaves nothing behind. If one
    // gets through, the later reports start from a changed state and may fail because of it.
    for (const auto& [name, report] : everyScreenReport()) {
        SCOPED_TRACE(name);
        report(h.controller().actions(), *gone);
        // Runs whatever the report may have queued, so a late effect shows up in the checks too.
        h.time.runPending();
        EXPECT_EQ(h.session(), ringing);
        EXPECT_EQ(ringing->phase(), Phase::ringing);
        EXPECT_EQ(ringing->missionIndex(), 0);
        EXPECT_EQ(h.ringingWindows.dismissCalls, dismissed);
        EXPECT_FALSE(h.controller().isSnoozePending());
    }
}

TEST(ScreenReports, AReportThatDoesNotFitThePhaseIsDropped)
{
    struct Case {
        Phase phase;
        std::vector<const char*> dropped;
    };
    // Lists what must be dropped, not what is accepted: a report absent from a row, such as snooze
    // while ringing, is simply not tried there. A misspelt name would match nothing and go
    // unnoticed.
    const Case cases[] = {
        {Phase::ringing, {"exit", "startMission", "startDay", "awakeConfirmed", "amen", "leaveVideoStage"}},
        {Phase::celebration,
         {"missionStepSolved", "solved", "snooze", "exit", "startMission", "awakeConfirmed", "amen",
          "leaveVideoStage"}},
        // A snooze during the sunrise would bring the alarm back before its time.
        {Phase::gentle, {"snooze", "exit", "startDay", "awakeConfirmed", "amen", "leaveVideoStage"}},
    };
    const auto phaseName = [](Phase phase) {
        return phase == Phase::ringing  ? " while ringing"
               : phase == Phase::gentle ? " during the sunrise"
                                        : " while celebrating";
    };
    for (const auto& c : cases) {
        for (const auto& [name, report] : everyScreenReport()) {
            // The string_view makes find compare text; two plain char pointers would be compared
            // by address.
            if (std::find(c.dropped.begin(), c.dropped.end(), std::string_view(name)) == c.dropped.end())
                continue;
            SCOPED_TRACE(std::string(name) + phaseName(c.phase));
            EngineHarness h;
            // For the sunrise the alarm is at 06:10 with a lead of 15 minutes, so the lead opens
            // at 05:55 and the scheduler's first pass finds it begun; the other phases fire a
            // 06:00 alarm by hand. The reference lets the gentle wake settings reach the stored
            // alarm before that pass.
            Alarm& alarm = h.addAlarm(6, c.phase == Phase::gentle ? 10 : 0);
            if (c.phase == Phase::gentle) {
                alarm.gentleWake = true;
                alarm.gentleWakeLeadMinutes = 15;
                h.controller().scheduler().start();
            } else {
                h.controller().fire({.alarm = alarm});
            }
            if (c.phase == Phase::celebration)
                h.solveAll();
            const auto shown = h.session();
            // In another phase a dropped report would prove nothing about this one, so the test
            // stops here.
            ASSERT_EQ(shown->phase(), c.phase);
            const int dismissed = h.ringingWindows.dismissCalls;
            report(h.controller().actions(), *shown);
            h.time.runPending();
            EXPECT_EQ(h.session(), shown);
            EXPECT_EQ(shown->phase(), c.phase);
            EXPECT_EQ(h.ringingWindows.dismissCalls, dismissed);
            EXPECT_FALSE(h.controller().isSnoozePending());
        }
    }
}

TEST(ScreenReports, AScreenThatOutlivesTheEngineReachesNothing)
{
    // Declared outside the block so that the session survives the harness.
    std::shared_ptr<const RingingSession> kept;
    {
        EngineHarness h;
        const Alarm alarm = h.addAlarm(6, 0);
        h.controller().fire({.alarm = alarm});
        kept = h.session();
    }
    // Would reach parts of the engine that are gone.
    for (const auto& [name, report] : everyScreenReport()) {
        SCOPED_TRACE(name);
        // Goes through the session's own actions, the controller being gone. There is no engine
        // state left to compare: returning from each call is the whole test.
        report(kept->actions(), *kept);
    }
}

} // namespace
} // namespace quellora::testing
