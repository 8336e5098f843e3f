#include "platform/util/X11Connection.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace quellora::platform {
namespace {

// The tests draw offscreen: even with an X server named in DISPLAY, the
// program shares no connection and names no display, so nothing reads the
// idle time or grabs the keyboard of a server its windows are not on.
TEST(X11Connection, NothingIsSharedWhenTheWindowsAreNotOnX11)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":0");
    EXPECT_EQ(applicationX11Connection(), nullptr);
    EXPECT_TRUE(x11DisplayOfThisSession().isEmpty());
    if (saved.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
}

} // namespace
} // namespace quellora::platform
