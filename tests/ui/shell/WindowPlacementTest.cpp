// Where the main window goes on a screen, given the room beside its panels.
#include "ui/shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace quellora::ui {
namespace {

TEST(WindowPlacement, TheWholeFrameStaysInTheRoomOfTheScreenAndKeepsItsSizeWhereItFits)
{
    const QSize wanted(1080, 719); // 1080 x 700 and a menu bar
    // The frame takes 4 + 4 = 8 of the room's width and 32 + 4 = 36 of its height; the expected
    // sizes below subtract these.
    const QMargins frame(4, 32, 4, 4);
    struct Case {
        const char* what;
        QRect room;     // the screen without its panels
        QSize expected; // the client's size
    };
    // Width and height shrink independently. A room 738 high leaves 702 for the client, less than
    // the wanted 719, while the width stays 1080; the netbook is short of both and gives 1016 x
    // 534.
    for (const Case& c : {
             Case{"1920 x 1080, panel of 30 at the bottom", QRect(0, 0, 1920, 1050), wanted},
             Case{"1280 x 800, panel of 30 at the bottom", QRect(0, 0, 1280, 770), wanted},
             Case{"1366 x 768, panel of 30 at the bottom", QRect(0, 0, 1366, 738), QSize(1080, 738 - 36)},
             Case{"1366 x 768, panel of 28 at the top", QRect(0, 28, 1366, 740), QSize(1080, 740 - 36)},
             Case{"1024 x 600 netbook", QRect(0, 0, 1024, 570), QSize(1024 - 8, 570 - 36)},
             Case{"second screen right of the first", QRect(1920, 0, 1366, 738), QSize(1080, 738 - 36)},
         }) {
        SCOPED_TRACE(c.what);
        const QRect client = centredClient(wanted, frame, c.room);
        EXPECT_EQ(client.size(), c.expected);
        EXPECT_TRUE(c.room.contains(client.marginsAdded(frame))) << "the frame is inside";
        // QRect::center() halves in whole pixels, so the two centres may differ by one.
        EXPECT_LE(std::abs(client.marginsAdded(frame).center().x() - c.room.center().x()), 1) << "centred";
    }
}

TEST(WindowPlacement, AFrameFromAnotherScreenIsMovedInAndShrunkOnlyAsFarAsNeeded)
{
    const QMargins frame(4, 32, 4, 4);
    const QRect room(0, 0, 1366, 738);
    struct Case {
        const char* what;
        QRect client;
        QRect expected;
    };
    // A client that fits keeps its size and is only moved: 300 + 640 + 4 = 944 lies below 738, so
    // its top goes to 738 - 4 - 640 = 94. One that is too large is cut in that direction alone:
    // the 780 high one becomes 702 and starts at 32, under the title margin, with x and width
    // untouched.
    for (const Case& c : {
             Case{"inside: kept", QRect(100, 60, 900, 640), QRect(100, 60, 900, 640)},
             Case{"below the panel: moved up", QRect(100, 300, 900, 640), QRect(100, 738 - 4 - 640, 900, 640)},
             Case{"taller than the room", QRect(10, 40, 1200, 780), QRect(10, 32, 1200, 738 - 36)},
             Case{"left of the screen", QRect(-300, 40, 900, 640), QRect(4, 40, 900, 640)},
             Case{"wider than the room", QRect(0, 40, 1500, 640), QRect(4, 40, 1366 - 8, 640)},
         }) {
        SCOPED_TRACE(c.what);
        const QRect fitted = fitClientInto(c.client, frame, room);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(room.contains(fitted.marginsAdded(frame)));
    }
}

} // namespace
} // namespace quellora::ui
