/*
 * Checks how the router moves through its stack of routes, and when two routes count as equal or
 * as the same screen. go pushes a route, back removes one and home empties the stack, with the
 * dashboard shown whenever nothing is left. Each move also sets a direction, which observers of
 * the changed signal may read during the call. The fixture counts those signals and records the
 * direction seen in each.
 */
#include "core/model/Alarm.h"
#include "core/shell/Router.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

struct RouterTest : ::testing::Test {
    Router router;
    int changes = 0;
    std::vector<bool> directionSeenOnChange;
    // Declared last because members are built in order and destroyed in reverse: the router,
    // counter and vector exist before the callback can run, and the connection goes away before
    // them.
    Connection connection = router.changed.connect([this] {
        ++changes;
        directionSeenOnChange.push_back(router.goingForward());
    });
};

TEST_F(RouterTest, StartsOnTheHomeScreenGoingForward)
{
    EXPECT_EQ(router.route(), AppRoute::dashboard());
    EXPECT_TRUE(router.goingForward());
    EXPECT_EQ(router.depth(), 0u);
}

TEST_F(RouterTest, GoAndBackWalkTheStackAndBackOnEmptyStaysHome)
{
    router.go(AppRoute::settings());
    router.go(AppRoute::stats());
    EXPECT_EQ(router.route(), AppRoute::stats());
    EXPECT_TRUE(router.goingForward());
    router.back();
    EXPECT_EQ(router.route(), AppRoute::settings());
    EXPECT_FALSE(router.goingForward());
    router.back();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
    router.back();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
    EXPECT_FALSE(router.goingForward());
    // Two calls of go and three of back: the last back, on an empty stack, changes no route but is
    // still announced.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(directionSeenOnChange, (std::vector<bool>{true, true, false, false, false}))
        << "the direction is already set when observers hear of the move";
}

TEST_F(RouterTest, GoingToTheShownRoutePushesItAgain)
{
    router.go(AppRoute::settings());
    router.go(AppRoute::settings());
    // The first back only uncovers the other copy of the settings route; it takes a second one to
    // reach the dashboard.
    router.back();
    EXPECT_EQ(router.route(), AppRoute::settings());
    router.back();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
}

TEST_F(RouterTest, HomeForgetsTheWayBack)
{
    router.go(AppRoute::companion());
    router.go(AppRoute::editor(Alarm{}));
    router.home();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
    EXPECT_EQ(router.depth(), 0u);
    EXPECT_FALSE(router.goingForward());
    router.back();
    EXPECT_EQ(router.route(), AppRoute::dashboard());
}

TEST(AppRouteTest, EditorKeyIsThePrefixAndTheUpperCaseIdentifier)
{
    Alarm alarm;
    alarm.hour = 6;
    Alarm later = alarm;
    later.hour = 9;
    const auto first = AppRoute::editor(alarm);
    const auto second = AppRoute::editor(later);
    // Equality takes in the alarm's contents, while the key uses only its identifier, which the
    // copy shares. Code that needs to know whether the screen changes must therefore compare keys,
    // not routes.
    EXPECT_NE(first, second) << "two versions of one alarm are different routes";
    EXPECT_EQ(first.key(), second.key()) << "but the same screen";
    EXPECT_EQ(first.key(), "editor-" + alarm.id.toString());
    // The prefix "editor-" has 7 characters and the identifier 36, which makes 43.
    EXPECT_EQ(first.key().size(), 43u);
    for (const char c : first.key().substr(7))
        EXPECT_FALSE(c >= 'a' && c <= 'z') << first.key();
    EXPECT_EQ(first, AppRoute::editor(alarm));
    EXPECT_NE(AppRoute::editor(Alarm{}).key(), first.key());

    EXPECT_EQ(AppRoute::dashboard().key(), "dashboard");
    EXPECT_EQ(AppRoute::companion().key(), "companion");
    EXPECT_EQ(AppRoute::settings().key(), "settings");
    EXPECT_EQ(AppRoute::stats().key(), "stats");
    EXPECT_EQ(AppRoute::weather().key(), "weather");
    EXPECT_NE(AppRoute::settings(), AppRoute::stats());
}

} // namespace
} // namespace quellora
