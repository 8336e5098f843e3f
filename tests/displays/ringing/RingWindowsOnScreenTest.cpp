// Every display has a ring window drawn over it soon after the ring starts or
// the display comes, whatever the window system does meanwhile: displays
// plugged in and out around the ring's start, windows whose first frame does
// not come, a lock screen that keeps every window from being drawn.
// The shows are windowed: they run no front timer of their own, so the ticks
// are the test's calls alone and the displays' own signals cover the rest.
#include "support/LogCapture.h"
#include "ui/ringing/RingingWindowController.h"

#include "RingWindowsFixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <vector>

namespace quellora::testing {
namespace {

// A display the window system announces while the test runs; Qt owns it
// once announced and deletes it when it is unplugged.
class PluggedDisplay final : public QPlatformScreen {
public:
    PluggedDisplay(QString name, QRect geometry) : m_name(std::move(name)), m_geometry(geometry) {}
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return m_name; }

    static PluggedDisplay* plugIn(const QString& name, QRect geometry)
    {
        auto* display = new PluggedDisplay(name, geometry);
        QWindowSystemInterface::handleScreenAdded(display);
        return display;
    }
    static void unplug(PluggedDisplay* display) { QWindowSystemInterface::handleScreenRemoved(display); }

private:
    QString m_name;
    QRect m_geometry;
};

// Keeps the windows on some displays from being drawn, as a compositor that
// never configures a new window or draws nothing behind its lock screen.
class WithheldFrames final : public QObject {
public:
    explicit WithheldFrames(QList<QScreen*> displays) : m_displays(std::move(displays))
    {
        qApp->installEventFilter(this);
    }
    ~WithheldFrames() override { qApp->removeEventFilter(this); }
    // The windows on `display` are drawn from now on; `waiting` at once.
    void drawAgain(QScreen* display, QWidget* waiting)
    {
        m_displays.removeAll(display);
        waiting->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)
            return false;
        const QScreen* screen = nullptr;
        if (auto* window = qobject_cast<QWindow*>(watched))
            screen = window->screen();
        else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            screen = static_cast<QWidget*>(watched)->screen();
        return screen && m_displays.contains(screen);
    }

private:
    QList<QScreen*> m_displays;
};

class RingWindowsOnScreenTest : public RingWindowsTest {
protected:
    void TearDown() override
    {
        for (PluggedDisplay* display : plugged)
            if (QGuiApplication::screens().contains(display->screen()))
                PluggedDisplay::unplug(display);
        flushDeletes();
    }

    PluggedDisplay* plugIn(const QString& name, QRect geometry)
    {
        plugged.push_back(PluggedDisplay::plugIn(name, geometry));
        return plugged.back();
    }

    void unplug(PluggedDisplay* display)
    {
        PluggedDisplay::unplug(display);
        std::erase(plugged, display);
    }

    // Each display Qt has is covered by one window drawn over it in full
    // screen, and no window is left over.
    static bool everyDisplayCovered(const RingingWindowController& controller)
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (controller.windows().size() != static_cast<std::size_t>(screens.size()))
            return false;
        return std::all_of(screens.begin(), screens.end(), [&](QScreen* display) {
            return std::any_of(controller.windows().begin(), controller.windows().end(),
                               [&](RingingWindow* window) { return onItsDisplay(window, display); });
        });
    }

    // The ticks at which the window of display `at` was built anew.
    static std::vector<int> rebuildsOver(RingingWindowController& controller, std::size_t at, int ticks)
    {
        std::vector<int> rebuiltAt;
        RingingWindow* current = controller.windows()[at];
        for (int tick = 1; tick <= ticks; ++tick) {
            controller.frontTick();
            if (controller.windows()[at] != current) {
                rebuiltAt.push_back(tick);
                current = controller.windows()[at];
            }
        }
        return rebuiltAt;
    }

    std::vector<PluggedDisplay*> plugged;
};

// Displays plugged in or out just before the ring starts or while it rings:
// each display is covered by a drawn window through the displays' own
// signals, without a front tick.
TEST_F(RingWindowsOnScreenTest, DisplaysPluggedInOrOutAroundTheRingsStartAreCoveredAtOnce)
{
    followsQt = true;
    auto controller = makeController();

    // Just before: one display comes and another comes and goes in the same
    // turn of the event loop, and the ring starts before the check they ask for runs.
    PluggedDisplay* third = plugIn(QStringLiteral("Third"), QRect(3200, 0, 800, 600));
    unplug(plugIn(QStringLiteral("Gone"), QRect(4000, 0, 640, 480)));
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyDisplayCovered(*controller); }, 10000))
        << "a display just plugged in stayed bare";
    EXPECT_EQ(controller->windows().size(), 3u);

    // While it rings: one comes, then the first one goes.
    plugIn(QStringLiteral("Fourth"), QRect(0, 1080, 1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyDisplayCovered(*controller); }, 10000))
        << "a display plugged in while the ring is up stayed bare";
    EXPECT_EQ(controller->windows().size(), 4u);
    unplug(third);
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyDisplayCovered(*controller); }, 10000));
    EXPECT_EQ(controller->windows().size(), 3u);
    controller->dismiss();
}

// A display unplugged and plugged back (a monitor that sleeps on its
// DisplayPort link) is a new display with the same name and rectangle: it
// gets a window of its own, not the one Qt moved to another display.
TEST_F(RingWindowsOnScreenTest, ADisplayUnpluggedAndBackUnderTheSameNameGetsAWindowOfItsOwn)
{
    followsQt = true;
    PluggedDisplay* third = plugIn(QStringLiteral("Third"), QRect(3200, 0, 800, 600));
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyDisplayCovered(*controller); }, 10000));
    LogCapture log;

    unplug(third);
    plugIn(QStringLiteral("Third"), QRect(3200, 0, 800, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyDisplayCovered(*controller); }, 10000))
        << "the display back under its name stayed bare";
    EXPECT_EQ(log.count("Dovrel: displays changed: alarm window rebuilt"), 1u);
    controller->dismiss();
}

// After displays came and went a compositor may put every new window for a
// display on another one: built again after 2, 4, then every 8 ticks, not at
// every tick. Once one stayed on its display, the next one put elsewhere is
// built again at once.
TEST_F(RingWindowsOnScreenTest, WindowsPutOnAnotherDisplayAgainAndAgainAreBuiltAgainLessAndLessOften)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_TRUE(allDrawn(*controller));
    RingingWindow* other = controller->windows()[0];
    std::vector<int> rebuiltAt;
    RingingWindow* current = controller->windows()[1];
    for (int tick = 1; tick <= 25; ++tick) {
        current->setScreen(left());
        controller->frontTick();
        if (controller->windows()[1] != current) {
            rebuiltAt.push_back(tick);
            current = controller->windows()[1];
        }
    }
    EXPECT_EQ(rebuiltAt, (std::vector<int>{1, 3, 7, 15, 23}));
    EXPECT_EQ(controller->windows()[0], other);

    current->setScreen(right());
    ASSERT_TRUE(allDrawn(*controller));
    controller->frontTick();
    ASSERT_EQ(controller->windows()[1], current);
    current->setScreen(left());
    controller->frontTick();
    EXPECT_NE(controller->windows()[1], current);
    controller->dismiss();
    flushDeletes();
}

// A window whose first frame does not come (a compositor that never
// configures it) is built again at the first front tick, a second after it
// was built; the next ones for that display wait longer each time, and one
// drawn late stays. The other display's window is left alone throughout.
TEST_F(RingWindowsOnScreenTest, AWindowNotDrawnAtTheFirstTickIsBuiltAgainAndLaterOnesWaitLonger)
{
    WithheldFrames withheld({right()});
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_EQ(controller->windows().size(), 2u);
    RingingWindow* drawn = controller->windows()[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsDisplay(drawn, left()); }, 10000));
    EXPECT_FALSE(controller->windows()[1]->hasPainted());

    EXPECT_EQ(rebuildsOver(*controller, 1, 16), (std::vector<int>{1, 3, 7, 15}));
    EXPECT_EQ(controller->windows()[0], drawn);
    RingingWindow* late = controller->windows()[1];
    EXPECT_EQ(controller->keyWindow(), late);
    EXPECT_EQ(drawn->keysGoTo, late);

    withheld.drawAgain(right(), late);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsDisplay(late, right()); }, 10000));
    EXPECT_TRUE(rebuildsOver(*controller, 1, 10).empty());
    controller->dismiss();
    flushDeletes();
}

// Behind a lock screen no window of ours is drawn: new ones come less and
// less often. Once the displays are drawn again, one still bare gets its next
// window at that tick rather than after the long wait.
TEST_F(RingWindowsOnScreenTest, OnceWindowsAreDrawnAgainADisplayStillBareGetsItsWindowAtOnce)
{
    WithheldFrames withheld({left(), right()});
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_EQ(rebuildsOver(*controller, 0, 8), (std::vector<int>{1, 3, 7}));
    ASSERT_EQ(controller->windows()[1]->hasPainted(), false);

    RingingWindow* unlocked = controller->windows()[0];
    RingingWindow* bare = controller->windows()[1];
    withheld.drawAgain(left(), unlocked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsDisplay(unlocked, left()); }, 10000));
    controller->frontTick();
    EXPECT_EQ(controller->windows()[0], unlocked);
    EXPECT_NE(controller->windows()[1], bare);
    controller->dismiss();
    flushDeletes();
}

} // namespace
} // namespace quellora::testing
