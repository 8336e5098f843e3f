#include "platform/shell/DisplayWait.h"

#include <gtest/gtest.h>

namespace quellora::platform {
namespace {

TEST(DisplayWait, OnlyADisplayOrAPlatformThatNeedsNoneCountsAsOne)
{
    using Variables = std::map<std::string, std::string>;
    struct Case {
        const char* managerSays;
        Variables taken;
    };
    const Case cases[] = {
        {"", {}},
        // Set for the whole session in environment.d, long before a display.
        {"QT_QPA_PLATFORM=wayland\n", {}},
        {"QT_QPA_PLATFORM=wayland;xcb\nXAUTHORITY=/run/user/1000/xauth\n", {}},
        {"XAUTHORITY=/run/user/1000/xauth\n", {}},
        {"WAYLAND_DISPLAY=wayland-0\nQT_QPA_PLATFORM=wayland\n",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}},
        {"DISPLAY=:0\nXAUTHORITY=/run/user/1000/xauth\nHOME=/home/a\n",
         {{"DISPLAY", ":0"}, {"XAUTHORITY", "/run/user/1000/xauth"}}},
        {"QT_QPA_PLATFORM=offscreen\n", {{"QT_QPA_PLATFORM", "offscreen"}}},
        {"QT_QPA_PLATFORM=minimal\n", {{"QT_QPA_PLATFORM", "minimal"}}},
        {"QT_QPA_PLATFORM=offscreen:configfile=/tmp/s.json;wayland\n",
         {{"QT_QPA_PLATFORM", "offscreen:configfile=/tmp/s.json;wayland"}}},
        // A list names a display unless its first entry needs none: the
        // others are only what Qt falls back to.
        {"QT_QPA_PLATFORM=wayland;offscreen:configfile=/tmp/s.json\n", {}},
        {"QT_QPA_PLATFORM=xcb;minimal\n", {}},
        {"QT_QPA_PLATFORM=;offscreen\n", {}},
        {"QT_QPA_PLATFORM=offscreenish\n", {}},
        // What systemctl had to quote is not taken, so it names nothing.
        {"DISPLAY=$':0\\n'\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.managerSays);
        EXPECT_EQ(displayVariables(c.managerSays), c.taken);
        EXPECT_EQ(namesDisplay(c.taken), !c.taken.empty());
    }
    EXPECT_FALSE(namesDisplay({{"DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}}));
}

} // namespace
} // namespace quellora::platform
