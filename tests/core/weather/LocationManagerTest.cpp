/*
 * Runs a LocationManager against a fake positioning source and virtual time, so no real prompt,
 * position fix or wait takes part. A test sets the source's status, calls requestLocation with a
 * recording callback, then plays the service's part by notifying located or failed, changing the
 * authorization or moving time on. GoogleTest builds a fresh fixture for each test, but the tests
 * that loop share one manager across their passes, so a pass has to end with nobody waiting.
 */
#include "core/weather/LocationManager.h"

#include "support/VirtualTime.h"
#include "support/fakes/FakePositioningSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace quellora;
using namespace std::chrono_literals;
using quellora::testing::FakePositioningSource;
using quellora::testing::VirtualTime;
using Authorization = LocationAuthorizationStatus;

namespace {

const Coordinate lyon{45.76, 4.84};
const Coordinate parisCoordinate{48.86, 2.35};

// Each caller's answers, so a test sees both what came and how often.
struct Caller {
    // Empty means no answer yet, while one nullopt means answered without a position; a single
    // optional could not tell these apart or show a second answer.
    std::vector<std::optional<Coordinate>> answers;
    LocationManager::Done done()
    {
        // The callback holds this Caller's address, so the Caller must stay in place until it has
        // been answered.
        return [this](std::optional<Coordinate> answer) { answers.push_back(answer); };
    }
};

class LocationManagerTest : public ::testing::Test {
protected:
    // The manager works on these two objects, so they are declared before it: members are built in
    // this order and destroyed in reverse.
    VirtualTime time{TimePoint{} + 1000h};
    FakePositioningSource source;
    LocationManager manager{source, time, 30s};
};

TEST_F(LocationManagerTest, RefusedAccessAnswersNothingLaterWithoutAPrompt)
{
    for (const auto status : {Authorization::denied, Authorization::restricted}) {
        source.status = status;
        Caller caller;
        manager.requestLocation(caller.done());
        EXPECT_TRUE(caller.answers.empty()) << "never inside the request";
        time.runPending();
        ASSERT_EQ(caller.answers.size(), 1u);
        EXPECT_EQ(caller.answers[0], std::nullopt);
    }
    EXPECT_EQ(source.promptsShown, 0);
    EXPECT_EQ(source.locationRequests, 0);
}

TEST_F(LocationManagerTest, GrantedAccessAsksForOnePositionAndHandsOverTheFirst)
{
    for (const auto status : {Authorization::authorizedAlways, Authorization::authorizedWhenInUse}) {
        source.status = status;
        // The source's counter runs on through both passes, so each pass measures its own
        // increase.
        const int before = source.locationRequests;
        Caller caller;
        manager.requestLocation(caller.done());
        EXPECT_EQ(source.locationRequests, before + 1);
        // The callback runs inside notify, so nothing pending has to be run first. Of the two
        // positions in the report, only lyon is handed over.
        source.located.notify({lyon, parisCoordinate});
        ASSERT_EQ(caller.answers.size(), 1u);
        EXPECT_EQ(caller.answers[0], lyon);
        EXPECT_FALSE(manager.isWaiting());
    }
    EXPECT_EQ(source.promptsShown, 0);
}

TEST_F(LocationManagerTest, PromptThenTheUsersAnswerDecides)
{
    // Allowed: the grant starts the position request, whose answer comes through.
    Caller allowed;
    // The status is left as the fake starts, which leads to a prompt; the position request has to
    // wait for the grant.
    manager.requestLocation(allowed.done());
    EXPECT_EQ(source.promptsShown, 1);
    EXPECT_EQ(source.locationRequests, 0);
    source.changeAuthorization(Authorization::authorizedWhenInUse);
    EXPECT_EQ(source.locationRequests, 1);
    source.located.notify({parisCoordinate});
    EXPECT_EQ(allowed.answers, (std::vector<std::optional<Coordinate>>{parisCoordinate}));

    // Refused at the prompt: nothing, at once.
    source.status = Authorization::notDetermined;
    Caller refused;
    manager.requestLocation(refused.done());
    // This refusal arrives inside changeAuthorization, after requestLocation has returned, so the
    // answer need not be put off as it is when access is already refused at the request.
    source.changeAuthorization(Authorization::denied);
    EXPECT_EQ(refused.answers, (std::vector<std::optional<Coordinate>>{std::nullopt}));
}

TEST_F(LocationManagerTest, EveryWaitingCallerGetsTheSameAnswerOnce)
{
    source.status = Authorization::authorizedWhenInUse;
    Caller home, morning, onboarding;
    manager.requestLocation(home.done());
    manager.requestLocation(morning.done());
    manager.requestLocation(onboarding.done());
    EXPECT_EQ(source.locationRequests, 1) << "one request serves all who wait";

    // The first report answers the three callers and lets them go. Had they stayed on the list,
    // each would hold lyon, nullopt and parisCoordinate.
    source.located.notify({lyon});
    source.failed.notify(); // a late failure finds nobody
    source.located.notify({parisCoordinate});
    for (const Caller* caller : {&home, &morning, &onboarding})
        EXPECT_EQ(caller->answers, (std::vector<std::optional<Coordinate>>{lyon}));
}

TEST_F(LocationManagerTest, FailureAndEmptyReportsGiveNothing)
{
    source.status = Authorization::authorizedAlways;
    Caller failed, empty;
    manager.requestLocation(failed.done());
    source.failed.notify();
    // Asking again on the same manager also shows that a failure leaves it ready for a new
    // request.
    manager.requestLocation(empty.done());
    source.located.notify({});
    EXPECT_EQ(failed.answers, (std::vector<std::optional<Coordinate>>{std::nullopt}));
    EXPECT_EQ(empty.answers, (std::vector<std::optional<Coordinate>>{std::nullopt}));
}

TEST_F(LocationManagerTest, ReportsWhileNobodyWaitsChangeNothing)
{
    // A grant starts a position request only on behalf of someone waiting.
    source.changeAuthorization(Authorization::authorizedWhenInUse);
    source.located.notify({lyon});
    source.failed.notify();
    EXPECT_EQ(source.locationRequests, 0);

    Caller caller;
    manager.requestLocation(caller.done());
    EXPECT_TRUE(caller.answers.empty()) << "an old report is not this request's answer";
}

TEST_F(LocationManagerTest, AnUnansweredRequestGivesUpAtTheTimeLimit)
{
    // A prompt nobody answers, and a service that never replies.
    for (const auto status : {Authorization::notDetermined, Authorization::authorizedWhenInUse}) {
        source.status = status;
        Caller first, second;
        manager.requestLocation(first.done());
        time.advance(20s);
        manager.requestLocation(second.done());
        // The limit runs from the first request and the second does not extend it: 20 s + 9.999 s
        // is just short of 30 s, and the last millisecond ends the wait for both, though the
        // second has waited only 10 s.
        time.advance(9999ms);
        EXPECT_TRUE(first.answers.empty());
        time.advance(1ms);
        EXPECT_EQ(first.answers, (std::vector<std::optional<Coordinate>>{std::nullopt}));
        EXPECT_EQ(second.answers, (std::vector<std::optional<Coordinate>>{std::nullopt}));
        EXPECT_FALSE(manager.isWaiting());
    }
    EXPECT_EQ(time.armedCount(), 0u);
}

TEST_F(LocationManagerTest, AnAnswerDisarmsTheTimeLimit)
{
    source.status = Authorization::authorizedWhenInUse;
    Caller caller;
    manager.requestLocation(caller.done());
    source.located.notify({lyon});
    // Twice the limit: a timer still armed would have added a nullopt as second answer by now.
    time.advance(60s);
    EXPECT_EQ(caller.answers.size(), 1u);
}

TEST_F(LocationManagerTest, ACallerMayAskAgainFromItsAnswer)
{
    source.status = Authorization::authorizedWhenInUse;
    std::vector<std::optional<Coordinate>> answers;
    manager.requestLocation([&](std::optional<Coordinate> answer) {
        answers.push_back(answer);
        // This request arrives while the manager is still handing out lyon. It must count as a new
        // one with its own position request, neither answered by the current report nor dropped
        // when that round ends.
        manager.requestLocation([&](std::optional<Coordinate> again) { answers.push_back(again); });
    });
    source.located.notify({lyon});
    EXPECT_EQ(source.locationRequests, 2);
    source.located.notify({parisCoordinate});
    EXPECT_EQ(answers, (std::vector<std::optional<Coordinate>>{lyon, parisCoordinate}));
}

} // namespace
