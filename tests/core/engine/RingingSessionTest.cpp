// The two things a session decides on its own: when the missions count as
// solved, and whether a report of the video player changes anything.
#include "core/engine/RingingSession.h"
#include "core/weather/WeatherInfo.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// The missions are all of one type because the step tests depend on how many there are, not on
// what they ask.
std::vector<MissionType> missionsOf(std::size_t count)
{
    return std::vector<MissionType>(count, MissionType::math);
}

// One report from a mission screen: the zero-based step it claims to have finished and the extra
// clicks it took.
struct Report {
    std::optional<int> step; // absent: the mission on screen
    int extraClicks;
};

// The expected index stops at the last mission and does not run past it, so three solved missions
// leave it at 2. solvedClicks is compared just when the ring is expected to be solved.
struct StepCase {
    const char* name;
    std::size_t missions;
    std::vector<Report> reports;
    int expectedIndex;
    std::vector<AppSound> expectedChimes;
    int solvedCalls;
    int solvedClicks; // the outcome of the whole ring
};

class StepCounting : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepCounting, OneReportPerStepAndTheLastSolvesTheRingOnce)
{
    const auto& c = GetParam();
    FakeEffectSounds sounds;
    RingingSession session(Alarm{}, 3, Phase::ringing, missionsOf(c.missions), false, Trigger::scheduled, sounds,
                           nullptr);
    int solvedCalls = 0;
    // Starts at -1 so that a solved ring with a sum of 0 clicks, as in the seven-mission case,
    // differs from one that was never solved.
    int solvedClicks = -1;
    for (const auto& report : c.reports) {
        // The call yields an outcome just for the report that finishes the last step, and that
        // outcome holds the clicks summed over the whole ring, not those of the last report.
        if (const auto solved = session.missionStepSolved(MissionOutcome{report.extraClicks}, report.step)) {
            ++solvedCalls;
            solvedClicks = solved->extraClicks;
        }
    }
    EXPECT_EQ(session.missionIndex(), c.expectedIndex);
    EXPECT_EQ(sounds.sounds(), c.expectedChimes);
    EXPECT_EQ(solvedCalls, c.solvedCalls);
    if (c.solvedCalls > 0) {
        EXPECT_EQ(solvedClicks, c.solvedClicks);
    }
}

// In the first case the clicks 1, 2 and 4 add up to 7; the repeated step 2 would bring 8 more, and
// with these powers of two a sum shows which reports were counted. A chime marks moving on to
// another mission, so the last step has none: three missions give two chimes. Once the ring is
// solved even a report without a step is ignored, which keeps the fourth case at 3 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(
    RingingSession, StepCounting,
    ::testing::Values(
        StepCase{"threeStepsThenAStaleRepeat", 3, {{0, 1}, {1, 2}, {2, 4}, {2, 8}}, 2,
                 {AppSound::right1, AppSound::right2}, 1, 7},
        StepCase{"reportsWithoutAStepCountForTheMissionOnScreen", 2, {{std::nullopt, 1}, {std::nullopt, 1}}, 1,
                 {AppSound::right1}, 1, 2},
        StepCase{"aLateReportOfAStepLeftBehindIsIgnored", 3, {{0, 1}, {0, 5}, {1, 0}}, 2,
                 {AppSound::right1, AppSound::right2}, 0, 0},
        StepCase{"aSecondReportOfTheSameStepAddsNothing", 2, {{0, 3}, {1, 1}, {1, 9}, {std::nullopt, 9}}, 1,
                 {AppSound::right1}, 1, 4},
        StepCase{"sevenMissionsClimbToTheFifthChimeAndStay", 7,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 6,
                 {AppSound::right1, AppSound::right2, AppSound::right3, AppSound::right4, AppSound::right5,
                  AppSound::right5},
                 1, 0},
        StepCase{"anEmptyMissionListIsOneTap", 0, {{0, 2}}, 0, {}, 1, 2}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// An empty mission list is replaced by a single tap, so there is a step whose report can end the
// ring. The sunrise starts full when the session begins as a ring and at zero when it begins as a
// gentle wake.
TEST(RingingSession, StartsWithTapForNoMissionsAndTheSunriseOfItsPhase)
{
    FakeEffectSounds sounds;
    RingingSession ringing(Alarm{}, 1, Phase::ringing, {}, false, Trigger::scheduled, sounds, nullptr);
    EXPECT_EQ(ringing.missions(), std::vector<MissionType>{MissionType::tap});
    EXPECT_EQ(ringing.sunriseProgress(), 1.0);
    RingingSession gentle(Alarm{}, 1, Phase::gentle, {}, false, Trigger::scheduled, sounds, nullptr);
    EXPECT_EQ(gentle.sunriseProgress(), 0.0);
}

TEST(RingingSession, LastStepCountsTheStepAsWellAsSolvingTheRing)
{
    FakeEffectSounds sounds;
    RingingSession session(Alarm{}, 1, Phase::ringing, missionsOf(1), false, Trigger::scheduled, sounds, nullptr);
    EXPECT_TRUE(session.missionStepSolved(MissionOutcome{4}));
    // The index of the last step is recorded and its clicks are added even though there is no next
    // mission to move to. Code that returned early on solving would leave both behind.
    EXPECT_EQ(session.solvedIndex(), 0);
    EXPECT_EQ(session.accumulatedClicks(), 4);
}

// The screen redraws only on `changed`: a change it is not told of would
// stay off screen until something else changes.
TEST(RingingSession, EveryChangeIsPublishedOnceAndARepeatNotAtAll)
{
    FakeEffectSounds sounds;
    // Begins in the gentle phase so that switching to ringing and setting the sunrise to 0.5 are
    // both real changes from the starting values.
    RingingSession s(Alarm{}, 1, Phase::gentle, missionsOf(2), false, Trigger::scheduled, sounds, nullptr);
    int notified = 0;
    const auto watch = s.changed.connect([&] { ++notified; });
    const TimePoint at = TimePoint{} + std::chrono::hours(7);
    // Each entry must set a value different from the one the session holds at that point, or the
    // first call would publish nothing and the test would fail; that is why videoOnStage is set to
    // false. The weather entry keeps one shared pointer, so its second call passes the very same
    // object. A new setter that notifies belongs in this table.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"scheduledFireDate", [&] { s.setScheduledFireDate(at); }},
        {"idleMinutes", [&] { s.setIdleMinutes(12); }},
        {"recheck", [&] { s.setRecheck(true); }},
        {"earlyWake", [&] { s.setEarlyWake(true); }},
        {"phase", [&] { s.setPhase(Phase::ringing); }},
        {"sunriseProgress", [&] { s.setSunriseProgress(0.5); }},
        {"snoozeCount", [&] { s.setSnoozeCount(1); }},
        {"quietUntil", [&] { s.setQuietUntil(at); }},
        {"videoID", [&] { s.setVideoID("abc"); }},
        {"videoState", [&] { s.setVideoState(RingingSession::VideoState::paused); }},
        {"videoMuted", [&] { s.setVideoMuted(true); }},
        {"videoOnStage", [&] { s.setVideoOnStage(false); }},
        {"hardcoreProgress", [&] { s.setHardcoreProgress(0.25); }},
        {"hardcoreElapsedSeconds", [&] { s.setHardcoreElapsedSeconds(30); }},
        {"hardcoreIdleRemainingSeconds", [&] { s.setHardcoreIdleRemainingSeconds(20); }},
        {"hardcoreCompleted", [&] { s.setHardcoreCompleted(true); }},
        {"prayerMinutes", [&] { s.setPrayerMinutes(5); }},
        {"prayerEnds", [&] { s.setPrayerEnds(at); }},
        {"prayerDone", [&] { s.setPrayerDone(true); }},
        {"weather", [weather = std::make_shared<const WeatherInfo>(), &s] { s.setWeather(weather); }},
        {"didEvolve", [&] { s.setDidEvolve(true); }},
        {"oldStage", [&] { s.setOldStage(1); }},
        {"newStage", [&] { s.setNewStage(2); }},
        {"evolutionStart", [&] { s.setEvolutionStart(at); }},
        {"evolutionFinished", [&] { s.setEvolutionFinished(true); }},
        {"streak", [&] { s.setStreak(3); }},
        {"progress", [&] { s.setProgress(0.6); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The count starts again for each entry. The first call must raise it to 1, and the
        // second, with the same value, must leave it there, so a setter has to compare before it
        // notifies.
        notified = 0;
        change();
        EXPECT_EQ(notified, 1);
        change();
        EXPECT_EQ(notified, 1);
    }
}

// changedCalls is the number of reports for which the session answers that something changed; the
// other two expectations describe the session after the last report.
struct VideoCase {
    const char* name;
    bool hasVideo;
    std::vector<int> codes; // -1 stands for videoFailed()
    int changedCalls;
    bool playing;
    bool videoKept;
};

class VideoReports : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoReports, OnlyRealChangesReachTheController)
{
    const auto& c = GetParam();
    FakeEffectSounds sounds;
    RingingSession session(Alarm{}, 1, Phase::ringing, {}, false, Trigger::scheduled, sounds, nullptr);
    if (c.hasVideo)
        session.setVideoID("dQw4w9WgXcQ");
    int changedCalls = 0;
    // The -1 is caught before the lookup, so it is never taken for a player code. A code without a
    // matching state yields nothing and does not reach the session at all.
    for (const int code : c.codes) {
        if (code == -1)
            changedCalls += session.videoFailed() ? 1 : 0;
        else if (const auto state = RingingSession::videoStateFromPlayerCode(code))
            changedCalls += session.videoStateChanged(*state) ? 1 : 0;
    }
    EXPECT_EQ(changedCalls, c.changedCalls);
    EXPECT_EQ(session.videoPlaying(), c.playing);
    // The ID doubles as the sign that there is a video: a failure clears it, while ending or
    // pausing keeps it.
    EXPECT_EQ(session.videoID().has_value(), c.videoKept);
}

// What counts as a change is playing against not playing. The codes 1, 0, 1, 2 flip that four
// times, whereas 2 then 0 on a session that has not played yet flip nothing. In the case 1, -1, -1
// the start and the first failure count, making 2, and the second failure finds no video left to
// drop.
INSTANTIATE_TEST_SUITE_P(
    RingingSession, VideoReports,
    ::testing::Values(VideoCase{"playingTwiceIsOneChange", true, {1, 1}, 1, true, true},
                      VideoCase{"unknownCodesAreIgnored", true, {3, 7}, 0, false, true},
                      VideoCase{"endedAndPausedBothMeanNotPlaying", true, {1, 0, 1, 2}, 4, false, true},
                      VideoCase{"pausedBeforePlayingChangesNothing", true, {2, 0}, 0, false, true},
                      VideoCase{"failureDropsTheVideoOnce", true, {1, -1, -1}, 2, false, false},
                      VideoCase{"failureWithoutAVideoDoesNothing", false, {-1}, 0, false, false}),
    [](const ::testing::TestParamInfo<VideoCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace quellora::testing
