#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quellora {

// Where the wake-up check panel sits. All rectangles are in the desktop's
// global coordinates, in logical pixels, origin top-left and y downwards.
namespace HardcorePlacement {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool intersects(const Rect& other) const;
};

struct Point {
    double x = 0;
    double y = 0;
};

// The panel, with the transparent margin around the visible body.
inline constexpr double panelWidth = 320;
inline constexpr double panelHeight = 108;
// The visible body stays this far inside the visible frame.
inline constexpr double edgeMargin = 8;
// The body's bottom edge sits this far above the bottom line.
inline constexpr double bottomGap = 20;

// Another program's top-level window, as the desktop lists it: never a title
// or contents.
struct OtherWindow {
    std::int64_t processId = 0;
    // Above ordinary windows: a dock or a window that reserves screen space.
    bool floatsAbove = false;
    Rect bounds;
};

// The height of the bars other programs dock along the bottom edge of
// `display` (its full frame), above that edge. Absent list: 0.
double bottomBarHeight(const Rect& display, const std::optional<std::vector<OtherWindow>>& windows,
                       std::int64_t ownProcessId);

// The remembered position: the panel's centre as fractions of the visible
// frame, fx from the left and fy from the bottom, so one value fits every
// display.
struct Fractions {
    double fx = 0;
    double fy = 0;
};

// Reads the stored value: exactly two finite numbers; anything else (another
// count, text, a number that is not finite) is no position.
std::optional<Fractions> remembered(const std::optional<std::vector<std::optional<double>>>& stored);

// The fractions to store for a panel whose frame is `panel` on a display with
// the visible frame `visible`; absent when that frame is empty.
std::optional<Fractions> fractionsOf(const Rect& panel, const Rect& visible);

// The panel's top-left corner on a display with the full frame `display`, the
// visible frame `visible` and bars of `barHeight` at its bottom edge.
Point place(const Rect& display, const Rect& visible, double barHeight, std::optional<Fractions> stored);

} // namespace HardcorePlacement

} // namespace quellora
