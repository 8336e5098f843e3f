/*
 * Checks the idle time against a compositor that the test itself runs, which offers one idle
 * protocol, both, none, or never answers. A WaylandIdleTime is given the compositor's socket path,
 * and the tests then poll seconds() or the compositor's counters through QTest::qWaitFor, which
 * turns the event loop between looks. The answer has three states that the tests keep apart: no
 * value where nobody can tell, 0.0 while there is input, and a growing number once idle. The order
 * matters: a notification has to be open at the compositor before idling can be announced.
 */
#include "platform/power/WaylandIdleTime.h"

#include "DBusMock.h"
#include "TestCompositor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

namespace quellora::platform {
namespace {

using testing::busDeadlineMs;
using testing::TestCompositor;

using Kind = TestCompositor::Kind;

// ext-idle-notify-v1, or KWin's older protocol where it is all there is (as
// on sway 1.7): the same idle time either way.
class WaylandIdleProtocol : public ::testing::TestWithParam<Kind> {};

// Runs the parameterised tests once for each of the two protocols, so whatever they expect has to
// hold for both.
INSTANTIATE_TEST_SUITE_P(WaylandIdleTime, WaylandIdleProtocol,
                         ::testing::Values(Kind::offeringIdleNotifications, Kind::offeringKwinIdle));

TEST_P(WaylandIdleProtocol, TheCompositorsIdleNotificationsGiveTheIdleTime)
{
    TestCompositor compositor(GetParam());
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WaylandIdleTime idle(compositor.socketPath());
    EXPECT_EQ(idle.seconds(), 0.0) << "the first question waits for the compositor to agree";
    // The request has to have arrived before sendIdled() below, or there would be no notification
    // to send it to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.openNotifications() == 1; }, busDeadlineMs));
    EXPECT_EQ(compositor.requestedTimeouts(), std::vector<std::uint32_t>{WaylandIdleTime::idleAfterMs});

    // Idle since a second before the compositor said so, and counting.
    QElapsedTimer sinceIdled;
    compositor.sendIdled();
    sinceIdled.start();
    // An empty optional compares as less than any number, so a lost answer keeps this waiting and
    // cannot pass for idleness.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.seconds() > 0.0; }, busDeadlineMs));
    const double first = *idle.seconds();
    EXPECT_GE(first, 1.0);
    // The upper bound follows the clock: with 30 ms gone since the idled event, the value may be
    // at most 1.0 + 0.03 + 0.01 = 1.04 seconds.
    EXPECT_LE(first, 1.0 + static_cast<double>(sinceIdled.elapsed()) / 1000.0 + 0.01);
    // No further event is sent here, so the growth has to come from the object's own clock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() >= first + 0.2; }, busDeadlineMs));

    compositor.sendResumed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 0.0; }, busDeadlineMs)) << "input came";
}

TEST_P(WaylandIdleProtocol, ItsNotificationEndsWithIt)
{
    TestCompositor compositor(GetParam());
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    {
        // The inner block destroys the object while the compositor lives on to see it. Waiting for
        // 1 first matters, since a count of 0 would also be true before the request arrived.
        WaylandIdleTime idle(compositor.socketPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.openNotifications() == 1; }, busDeadlineMs));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return compositor.openNotifications() == 0; }, busDeadlineMs));
}

TEST(WaylandIdleTime, TheNewerProtocolIsAskedWhereBothAreOffered)
{
    TestCompositor compositor(Kind::offeringBothIdleProtocols);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WaylandIdleTime idle(compositor.socketPath());
    EXPECT_EQ(idle.seconds(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.openNotifications() == 1; }, busDeadlineMs));
    // openNotifications() counts either protocol, as the parameterised tests show, so one open and
    // none of them KWin's means the newer protocol was used.
    EXPECT_EQ(compositor.openKwinTimeouts(), 0u);
}

TEST(WaylandIdleTime, WithoutTheProtocolOrACompositorThereIsNoAnswer)
{
    TestCompositor compositor(Kind::withoutIdleNotifications);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WaylandIdleTime idle(compositor.socketPath());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Checked at each look, so not even a passing 0.0 is allowed before the connection is
            // dropped.
            EXPECT_EQ(idle.seconds(), std::nullopt);
            return !idle.isConnected();
        },
        busDeadlineMs))
        << "it lets go of a compositor that will never answer";

    // Neither display needs a turn of the event loop to be given up: isConnected() is already
    // false after construction.
    for (const QString& display : {QString(), compositor.socketPath() + QStringLiteral("-absent")}) {
        WaylandIdleTime nowhere(display);
        EXPECT_FALSE(nowhere.isConnected()) << display.toStdString();
        EXPECT_EQ(nowhere.seconds(), std::nullopt) << display.toStdString();
    }
}

TEST(WaylandIdleTime, ACompositorThatNeverAnswersHoldsUpTheFirstQuestionAMomentAndNoOtherOne)
{
    TestCompositor compositor(Kind::neverAnswering);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WaylandIdleTime idle(compositor.socketPath());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(idle.seconds(), std::nullopt);
    // The wait may end up to a tenth early and still pass, which at 500 ms means from 450 ms on.
    EXPECT_GE(elapsed.elapsed(), WaylandIdleTime::agreementWaitMs * 9 / 10);
    elapsed.restart();
    for (int question = 0; question < 10; ++question)
        EXPECT_EQ(idle.seconds(), std::nullopt);
    // Ten waits would take five seconds.
    EXPECT_LT(elapsed.elapsed(), 5 * WaylandIdleTime::agreementWaitMs);
}

TEST(WaylandIdleTime, ACompositorThatGoesAwayLeavesNoAnswer)
{
    // Held by pointer so that the compositor can be destroyed while the idle time still exists.
    auto compositor = std::make_unique<TestCompositor>(Kind::offeringIdleNotifications);
    ASSERT_FALSE(compositor->socketPath().isEmpty());
    WaylandIdleTime idle(compositor->socketPath());
    // Agreement is awaited first, so that the missing value below is one that was lost and not one
    // that never came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 0.0; }, busDeadlineMs));
    compositor.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !idle.seconds() && !idle.isConnected(); }, busDeadlineMs));
}

} // namespace
} // namespace quellora::platform
