// The wake-up check panel's place: the default above the bottom line, the
// remembered fractions, the clamp into the visible frame and the bars of
// other programs at the bottom edge.
#include "core/ringing/HardcorePlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::testing {
namespace {

using namespace HardcorePlacement;
// Declared here, so that no Point of another test compiled in the same batch
// makes the name ambiguous.
using HardcorePlacement::Point;

constexpr std::int64_t ownPid = 4242;
const Rect display{0, 0, 1440, 900};
// A panel along the top (25) and a taskbar at the bottom (40) reserved by the desktop.
const Rect visible{0, 25, 1440, 835};

Point centreOf(Point topLeft)
{
    return Point{topLeft.x + panelWidth / 2, topLeft.y + panelHeight / 2};
}

TEST(HardcorePlacement, DefaultSitsAboveTheBottomLineAndRememberedFractionsReplaceIt)
{
    const Point byDefault = centreOf(place(display, visible, 0, std::nullopt));
    EXPECT_DOUBLE_EQ(byDefault.x, 720);
    // The body's bottom 20 above the visible bottom (860), half its height 30 more.
    EXPECT_DOUBLE_EQ(byDefault.y, 860 - 50);

    const Point remembered = centreOf(place(display, visible, 0, Fractions{0.25, 0.75}));
    EXPECT_DOUBLE_EQ(remembered.x, 360);
    EXPECT_DOUBLE_EQ(remembered.y, 860 - 0.75 * 835);
}

TEST(HardcorePlacement, CentreIsClampedSoTheBodyStaysInside)
{
    struct Case {
        Fractions stored;
        double x;
        double y;
    };
    const Case cases[] = {
        {{0.5, 0.0}, 720, 860 - 38},      // the bottom edge: 38 above it, not on it
        {{0.0, 1.0}, 144, 25 + 38},       // top-left corner
        {{7.0, -3.0}, 1440 - 144, 860 - 38}, // stored values outside 0...1 are allowed
    };
    for (const auto& c : cases) {
        const Point centre = centreOf(place(display, visible, 0, c.stored));
        EXPECT_DOUBLE_EQ(centre.x, c.x) << c.stored.fx;
        EXPECT_DOUBLE_EQ(centre.y, c.y) << c.stored.fy;
    }
    // Too small for both bounds: the right and the top bound win.
    const Rect tiny{100, 100, 200, 50};
    const Point squeezed = centreOf(place(tiny, tiny, 0, std::nullopt));
    EXPECT_DOUBLE_EQ(squeezed.x, 300 - 144);
    EXPECT_DOUBLE_EQ(squeezed.y, 100 + 38);
}

TEST(HardcorePlacement, RememberedValueNeedsExactlyTwoFiniteNumbers)
{
    using Stored = std::optional<std::vector<std::optional<double>>>;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Stored rejected[] = {
        std::nullopt,           {{}},          {{0.5}},          {{0.5, 0.5, 0.5}},
        {{0.5, std::nullopt}},  {{nan, 0.5}},  {{0.5, inf}},     {{-inf, 0.2}},
    };
    for (const auto& stored : rejected)
        EXPECT_FALSE(remembered(stored));
    const auto kept = remembered(Stored{{0.2, -1.5}});
    ASSERT_TRUE(kept);
    EXPECT_DOUBLE_EQ(kept->fx, 0.2);
    EXPECT_DOUBLE_EQ(kept->fy, -1.5);
    // A malformed value leaves the default place.
    EXPECT_DOUBLE_EQ(centreOf(place(display, visible, 0, remembered(Stored{{nan, nan}}))).y, 810);
}

TEST(HardcorePlacement, FractionsAreOfTheVisibleFrameFromItsBottomAndReadBack)
{
    const Rect panel{200, 400, panelWidth, panelHeight};
    const auto stored = fractionsOf(panel, visible);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->fx, 360.0 / 1440);
    EXPECT_DOUBLE_EQ(stored->fy, (860 - 454.0) / 835);
    const Point back = place(display, visible, 0, stored);
    EXPECT_DOUBLE_EQ(back.x, 200);
    EXPECT_DOUBLE_EQ(back.y, 400);
    // Another display gets the same fractions of its own frame.
    const Rect second{1440, 0, 1920, 1080};
    EXPECT_DOUBLE_EQ(centreOf(place(second, second, 0, stored)).x, 1440 + 0.25 * 1920);

    EXPECT_FALSE(fractionsOf(panel, Rect{0, 0, 0, 800}));
    EXPECT_FALSE(fractionsOf(panel, Rect{0, 0, 800, -1}));
}

TEST(HardcorePlacement, BottomBarsOfOtherProgramsRaiseTheDefault)
{
    const Rect full{0, 0, 1440, 900};
    auto bar = [](Rect bounds, bool floats = true, std::int64_t pid = 77) {
        return OtherWindow{pid, floats, bounds};
    };
    struct Case {
        const char* what;
        OtherWindow window;
        double height;
    };
    const Case cases[] = {
        {"docked at the very bottom", bar({0, 860, 432, 40}), 40},
        {"11 above the bottom still counts", bar({0, 849, 600, 40}), 51},
        {"12 above the bottom does not", bar({0, 848, 600, 40}), 0},
        {"narrower than 30 % of the display", bar({0, 860, 431, 40}), 0},
        {"a third of the display high", bar({0, 600, 1440, 300}), 0},
        {"an ordinary window", bar({0, 860, 1440, 40}, false), 0},
        {"our own window", bar({0, 860, 1440, 40}, true, ownPid), 0},
        {"on another display", bar({1440, 860, 1440, 40}), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bottomBarHeight(full, std::vector<OtherWindow>{c.window}, ownPid), c.height) << c.what;
    EXPECT_DOUBLE_EQ(bottomBarHeight(full, std::nullopt, ownPid), 0) << "an unreadable list";
    EXPECT_DOUBLE_EQ(bottomBarHeight(full, std::vector<OtherWindow>{bar({0, 860, 600, 40}), bar({0, 850, 600, 50})},
                                     ownPid),
                     50)
        << "the tallest bar wins";

    // The bar's top above the visible bottom: the body ends 20 above the bar.
    const Rect wholeDisplay{0, 25, 1440, 875};
    EXPECT_DOUBLE_EQ(place(full, wholeDisplay, 40, std::nullopt).y + panelHeight / 2 + 30, 900 - 40 - 20);
    // A bar lower than the visible bottom changes nothing.
    EXPECT_DOUBLE_EQ(place(full, visible, 20, std::nullopt).y, place(full, visible, 0, std::nullopt).y);
}

} // namespace
} // namespace quellora::testing
