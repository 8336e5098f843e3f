#include "platform/power/X11DisplayWake.h"

#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <memory>

namespace quellora::platform {
namespace {

// Whether the X server's screen saver is on, as another client sees it.
class ScreenSaverProbe {
public:
    explicit ScreenSaverProbe(const QByteArray& display) : m_display(XOpenDisplay(display.constData())) {}
    ~ScreenSaverProbe()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool isOpen() const { return m_display != nullptr; }
    void activate()
    {
        XForceScreenSaver(m_display, ScreenSaverActive);
        XSync(m_display, False);
    }
    bool isOn()
    {
        std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info.get());
        return info->state == ScreenSaverOn;
    }

private:
    Display* m_display;
};

// Xvfb has no DPMS extension: the monitor's power is not tried here, only
// that a server without it is woken all the same and warns of nothing.
TEST(X11DisplayWake, TheXServersScreenSaverEnds)
{
    testing::OwnXServer server;
    if (server.display().isEmpty())
        GTEST_SKIP() << "Xvfb did not start";
    ScreenSaverProbe probe(server.display());
    ASSERT_TRUE(probe.isOpen());
    probe.activate();
    ASSERT_TRUE(probe.isOn());

    EXPECT_TRUE(wakeX11Display(QString::fromLatin1(server.display())));
    EXPECT_FALSE(probe.isOn());
}

TEST(X11DisplayWake, ADisplayThatIsNotNamedOrCannotBeReachedIsNoWake)
{
    EXPECT_FALSE(wakeX11Display(QString()));
    EXPECT_FALSE(wakeX11Display(QStringLiteral(":65000")));
}

} // namespace
} // namespace quellora::platform
