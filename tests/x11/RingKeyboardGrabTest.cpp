// The ring's keyboard hold on a real X server: keys typed while a ring is up
// reach the ring window, not the window another program has focused, and the
// keyboard comes back on every way out. And the ring windows there: on every
// desktop, and built again when another client destroys or unmaps one; under
// a window manager, kept in view through desktop switches and minimizing.
#include "platform/util/X11Atoms.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <xcb/xcb.h>

namespace {

constexpr int deadlineMs = 20000;

// A child process that reports in lines.
class LineProcess {
public:
    QProcess process;

    // Waits for the next line starting with `prefix`; the lines before it are
    // passed over. Returns the rest of the line, or nothing at the deadline;
    // with no time given, looks once at what the process wrote so far.
    std::optional<QString> waitForLine(const QString& prefix, int ms = deadlineMs)
    {
        QDeadlineTimer deadline(ms);
        for (bool lastLook = false;;) {
            m_buffer += process.readAllStandardOutput();
            qsizetype end = 0;
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                m_lines.append(QString::fromUtf8(m_buffer.left(end)));
                m_buffer.remove(0, end + 1);
            }
            for (; m_next < m_lines.size(); ++m_next) {
                if (m_lines[m_next].startsWith(prefix))
                    return m_lines[m_next++].mid(prefix.size());
            }
            if (lastLook || process.state() == QProcess::NotRunning)
                return std::nullopt;
            lastLook = deadline.hasExpired();
            process.waitForReadyRead(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
        }
    }

    void send(const char* command)
    {
        process.write(QByteArray(command) + '\n');
        process.waitForBytesWritten(deadlineMs);
    }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
    QByteArray m_buffer;
};

// Another program on the display, with a window that has the keyboard focus.
class OtherClient {
public:
    explicit OtherClient(const QByteArray& display)
    {
        int screenNumber = 0;
        m_connection = xcb_connect(display.constData(), &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        m_mapped = waitForEvent(XCB_MAP_NOTIFY, deadlineMs);
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    bool ready() const { return !xcb_connection_has_error(m_connection) && m_mapped; }

    void takeFocus()
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        roundTrip();
    }

    // Key presses delivered so far; every request sent before was handled.
    int keyPressesSoFar()
    {
        roundTrip();
        drain();
        return std::exchange(m_keyPresses, 0);
    }

    bool waitForKeyPress(int ms = deadlineMs)
    {
        const bool pressed = waitForEvent(XCB_KEY_PRESS, ms);
        m_keyPresses = 0;
        return pressed;
    }

    // Tries to hold the keyboard, as any program may, and gives it back at once.
    uint8_t tryGrab()
    {
        auto cookie =
            xcb_grab_keyboard(m_connection, 0, m_window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
            xcb_grab_keyboard_reply(m_connection, cookie, nullptr), &std::free);
        const uint8_t status = reply ? reply->status : uint8_t{0xff};
        if (status == XCB_GRAB_STATUS_SUCCESS) {
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
            xcb_flush(m_connection);
        }
        return status;
    }

    bool keyboardBecomesFree(int ms = deadlineMs)
    {
        QDeadlineTimer deadline(ms);
        while (tryGrab() != XCB_GRAB_STATUS_SUCCESS) {
            if (deadline.hasExpired())
                return false;
            waitForEvent(XCB_NONE, 50);
        }
        return true;
    }

    QRect geometry(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    // Where a window is on the display, through any frame a window manager
    // put around it.
    QRect rootGeometry(xcb_window_t window)
    {
        const QRect local = geometry(window);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                                            nullptr),
            &std::free);
        return reply ? QRect(reply->dst_x, reply->dst_y, local.width(), local.height()) : QRect();
    }

    // Unmaps of `window` are counted from here on.
    void watchMapping(xcb_window_t window)
    {
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &events);
        roundTrip();
        drain();
        m_watchedUnmaps = 0;
    }

    // Unmaps of the watched window so far; every request sent before was handled.
    int unmapsSoFar()
    {
        roundTrip();
        drain();
        return m_watchedUnmaps;
    }

    bool isViewable(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    xcb_atom_t atom(const char* name) { return quellora::platform::internAtom(m_connection, name); }

    // The 32-bit values of a window's property (cardinals, atoms).
    std::vector<uint32_t> values(xcb_window_t window, const char* name, xcb_atom_t type)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
            xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 64),
                                   nullptr),
            &std::free);
        if (!property || property->format != 32)
            return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
        return {data, data + xcb_get_property_value_length(property.get()) / 4};
    }

    // The window the X server gives the keys to now.
    xcb_window_t inputFocus()
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr), &std::free);
        return reply ? reply->focus : XCB_NONE;
    }

    std::vector<uint32_t> rootValues(const char* name, xcb_atom_t type) { return values(m_root, name, type); }

    // Checks `done` until it holds or the deadline passes.
    bool waitUntil(const std::function<bool()>& done, int ms = deadlineMs)
    {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            waitForEvent(XCB_NONE, 50);
        }
        return true;
    }

    // The top-level windows from bottom to top.
    std::vector<xcb_window_t> stacking()
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr), &std::free);
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

private:
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    bool take(xcb_generic_event_t* event, uint8_t wanted)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window != m_window)
            ++m_watchedUnmaps;
        std::free(event);
        if (type == XCB_KEY_PRESS)
            ++m_keyPresses;
        return wanted != XCB_NONE && type == wanted;
    }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            take(event, XCB_NONE);
    }

    bool waitForEvent(uint8_t wanted, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
                if (take(event, wanted))
                    return true;
            if (deadline.hasExpired())
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    bool m_mapped = false;
    int m_keyPresses = 0;
    int m_watchedUnmaps = 0;
};

class RingKeyboardGrabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        m_server.process.start(QStringLiteral("Xvfb"),
                               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        const auto number = m_server.waitForLine(QString());
        ASSERT_TRUE(number) << "Xvfb did not start";
        m_display = ":" + number->trimmed().toLatin1();
        m_client = std::make_unique<OtherClient>(m_display);
        ASSERT_TRUE(m_client->ready());
    }

    void TearDown() override
    {
        for (auto* process : {&m_probe.process, &m_windowManager.process, &m_server.process}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            // Asked first: a killed X server leaves its lock file and
            // socket behind for the next ones to fight over.
            process->terminate();
            if (!process->waitForFinished(deadlineMs)) {
                process->kill();
                process->waitForFinished(deadlineMs);
            }
        }
    }

    QProcessEnvironment displayEnvironment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    // The ring window's X id once it holds the keyboard.
    QString startRing(const QStringList& arguments = {})
    {
        m_probe.process.setProcessEnvironment(displayEnvironment());
        m_probe.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_probe.process.start(QStringLiteral(RING_GRAB_PROBE), arguments);
        const auto window = m_probe.waitForLine(QStringLiteral("held "));
        return window.value_or(QString());
    }

    bool type(const QStringList& keys) { return xdotool(QStringList{QStringLiteral("key")} + keys); }

    bool xdotool(const QStringList& arguments)
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(displayEnvironment());
        xdotool.start(QStringLiteral("xdotool"), arguments);
        return xdotool.waitForFinished(deadlineMs) && xdotool.exitCode() == 0;
    }

    // Openbox on the display with four desktops, on a home of its own so
    // nothing of the developer's desktop settings counts; false when it did
    // not take the display over.
    bool startOpenbox()
    {
        if (!m_windowManagerHome.isValid())
            return false;
        const QString config = m_windowManagerHome.filePath(QStringLiteral("rc.xml"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)
            || file.write("<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                          "  <desktops><number>4</number><popupTime>0</popupTime></desktops>\n"
                          "</openbox_config>\n")
                   < 0)
            return false;
        file.close();
        auto environment = displayEnvironment();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(variable), m_windowManagerHome.path());
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        m_windowManager.process.setProcessEnvironment(environment);
        m_windowManager.process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_windowManager.process.start(QStringLiteral("openbox"),
                                      {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config});
        return m_client->waitUntil([this] {
            return !m_client->rootValues("_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty()
                   && m_client->rootValues("_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL) == std::vector<uint32_t>{4};
        });
    }

    QByteArray m_display;
    LineProcess m_server;
    QTemporaryDir m_windowManagerHome;
    LineProcess m_windowManager;
    LineProcess m_probe;
    std::unique_ptr<OtherClient> m_client;
};

TEST_F(RingKeyboardGrabTest, KeysReachTheRingWindowAndComeBackAfterDismiss)
{
    m_client->takeFocus();
    ASSERT_TRUE(type({QStringLiteral("q")}));
    ASSERT_TRUE(m_client->waitForKeyPress()) << "typed keys do not reach the focused window at all";

    const QString ring = startRing();
    ASSERT_FALSE(ring.isEmpty()) << "the ring never held the keyboard";
    EXPECT_EQ(m_client->geometry(ring.toUInt()), QRect(0, 0, 1280, 800)) << "the ring does not cover the display";
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    m_client->takeFocus();
    ASSERT_TRUE(type({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(m_probe.waitForLine(QStringLiteral("key a")));
    EXPECT_TRUE(m_probe.waitForLine(QStringLiteral("key b")));
    EXPECT_TRUE(m_probe.waitForLine(QStringLiteral("key c")));
    EXPECT_EQ(m_client->keyPressesSoFar(), 0) << "keys leaked to the other program's window";

    // A window of ours opened after the ring (a ring due at launch) goes below it.
    m_probe.send("mainwindow");
    const auto mainWindow = m_probe.waitForLine(QStringLiteral("mainwindow "));
    ASSERT_TRUE(mainWindow);
    QDeadlineTimer deadline(deadlineMs);
    auto ringAboveMain = [&] {
        const auto order = m_client->stacking();
        const auto at = [&](const QString& id) {
            return std::find(order.begin(), order.end(), id.toUInt()) - order.begin();
        };
        return at(ring) < static_cast<long>(order.size()) && at(ring) > at(*mainWindow);
    };
    while (!ringAboveMain() && !deadline.hasExpired())
        m_client->waitForKeyPress(50);
    EXPECT_TRUE(ringAboveMain()) << "the main window stayed above the ring";

    m_probe.send("dismiss");
    ASSERT_TRUE(m_probe.waitForLine(QStringLiteral("free")));
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_SUCCESS);
    m_client->takeFocus();
    ASSERT_TRUE(type({QStringLiteral("d")}));
    EXPECT_TRUE(m_client->waitForKeyPress());

    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

// Without a window manager nothing hands the keyboard on when the ring's
// window goes: the program's window left on screen takes it, and keys typed
// then reach it without a click.
TEST_F(RingKeyboardGrabTest, TheWindowLeftOnScreenTakesTheKeyboardWhenTheRingEnds)
{
    ASSERT_FALSE(startRing().isEmpty());
    m_probe.send("mainwindow");
    const auto mainWindow = m_probe.waitForLine(QStringLiteral("mainwindow "));
    ASSERT_TRUE(mainWindow);

    m_probe.send("dismiss");
    EXPECT_TRUE(m_probe.waitForLine(QStringLiteral("active main"))) << "no window of the program has the keyboard";
    EXPECT_EQ(m_client->inputFocus(), mainWindow->toUInt());
    ASSERT_TRUE(type({QStringLiteral("q")}));
    EXPECT_TRUE(m_probe.waitForLine(QStringLiteral("mainkey q"))) << "a key typed after the ring went nowhere";
    EXPECT_EQ(m_client->keyPressesSoFar(), 0);

    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

TEST_F(RingKeyboardGrabTest, SigtermGivesTheKeyboardBack)
{
    ASSERT_FALSE(startRing().isEmpty());
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    m_probe.process.terminate();
    ASSERT_TRUE(m_probe.waitForLine(QStringLiteral("stopped")));
    // Still connected to the display: the hold was given back, not dropped by X.
    ASSERT_EQ(m_probe.process.state(), QProcess::Running);
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_SUCCESS);
    m_client->takeFocus();
    ASSERT_TRUE(type({QStringLiteral("x")}));
    EXPECT_TRUE(m_client->waitForKeyPress());

    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

TEST_F(RingKeyboardGrabTest, AnExceptionThatEndsTheProgramGivesTheKeyboardBackFirst)
{
    ASSERT_FALSE(startRing().isEmpty());
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    m_probe.send("throw");
    ASSERT_TRUE(m_probe.waitForLine(QStringLiteral("terminated")));
    ASSERT_EQ(m_probe.process.state(), QProcess::Running);
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_SUCCESS);

    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

TEST_F(RingKeyboardGrabTest, ARingThatStopsAnsweringGivesTheKeyboardBackAndTakesItAgainWhenItAnswers)
{
    ASSERT_FALSE(startRing().isEmpty());
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    m_probe.send("hang");
    EXPECT_TRUE(m_client->keyboardBecomesFree(30000)) << "a hung ring kept the keyboard";
    ASSERT_EQ(m_probe.process.state(), QProcess::Running);

    m_probe.send("wake");
    ASSERT_TRUE(m_probe.waitForLine(QStringLiteral("free")));
    ASSERT_TRUE(m_probe.waitForLine(QStringLiteral("held ")));
    EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

using RingWindowsOnX11Test = RingKeyboardGrabTest;

// A desktop switch leaves no ring window behind, and a window another client
// destroys (xdotool windowclose) or unmaps comes back as a new one over the
// display, holding the keyboard and showing the same mission, within the
// front tick.
TEST_F(RingWindowsOnX11Test, ARingWindowIsOnEveryDesktopAndComesBackWhenDestroyedOrUnmapped)
{
    QString ring = startRing({QStringLiteral("math")});
    ASSERT_FALSE(ring.isEmpty()) << "the ring never held the keyboard";
    const auto mission = m_probe.waitForLine(QStringLiteral("mission "));
    ASSERT_TRUE(mission && *mission != QStringLiteral("0")) << "the ring shows no mission";
    EXPECT_EQ(m_client->values(ring.toUInt(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), std::vector<uint32_t>{0xFFFFFFFF});
    const auto states = m_client->values(ring.toUInt(), "_NET_WM_STATE", XCB_ATOM_ATOM);
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_FULLSCREEN"})
        EXPECT_NE(std::find(states.begin(), states.end(), m_client->atom(state)), states.end()) << state;

    for (const QString& takeAway : {QStringLiteral("windowclose"), QStringLiteral("windowunmap")}) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(displayEnvironment());
        xdotool.start(QStringLiteral("xdotool"), {takeAway, ring});
        ASSERT_TRUE(xdotool.waitForFinished(deadlineMs) && xdotool.exitCode() == 0) << takeAway.toStdString();
        const auto again = m_probe.waitForLine(QStringLiteral("held "));
        ASSERT_TRUE(again) << "no ring window came back after " << takeAway.toStdString();
        EXPECT_NE(*again, ring);
        ring = *again;
        EXPECT_EQ(m_probe.waitForLine(QStringLiteral("mission ")), mission) << "the mission was started over";
        EXPECT_TRUE(m_client->isViewable(ring.toUInt())) << takeAway.toStdString();
        EXPECT_EQ(m_client->geometry(ring.toUInt()), QRect(0, 0, 1280, 800)) << takeAway.toStdString();
        EXPECT_EQ(m_client->values(ring.toUInt(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
                  std::vector<uint32_t>{0xFFFFFFFF});
        EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED) << takeAway.toStdString();
    }
    EXPECT_EQ(m_probe.process.state(), QProcess::Running);
    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

class RingWindowsUnderAWindowManagerTest : public RingKeyboardGrabTest {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            GTEST_SKIP() << "openbox is not installed: the window manager that moves desktops";
        RingKeyboardGrabTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(startOpenbox()) << "openbox did not take the display over";
    }

    // The ring window stays mapped and in view on the desktop shown, full
    // screen and on every desktop.
    bool ringInView(xcb_window_t ring)
    {
        const auto state = m_client->values(ring, "WM_STATE", m_client->atom("WM_STATE"));
        return m_client->isViewable(ring) && !state.empty() && state[0] == normalState
               && m_client->rootGeometry(ring) == QRect(0, 0, 1280, 800)
               && m_client->values(ring, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == std::vector<uint32_t>{0xFFFFFFFF};
    }

    bool switchTo(uint32_t desktop)
    {
        return xdotool({QStringLiteral("set_desktop"), QString::number(desktop)}) && m_client->waitUntil([&] {
            return m_client->rootValues("_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL) == std::vector<uint32_t>{desktop};
        });
    }

    // A ring window is in view again, `ring` or one built in its place (then
    // `ring` becomes that one), showing the same mission, and holds the
    // keyboard: X gives a hold up by itself when its window is unmapped.
    bool comesBackInView(QString& ring, const std::optional<QString>& mission)
    {
        bool sameMission = true;
        const bool inView = m_client->waitUntil([&] {
            while (const auto again = m_probe.waitForLine(QStringLiteral("held "), 0)) {
                ring = *again;
                sameMission = sameMission && m_probe.waitForLine(QStringLiteral("mission ")) == mission;
            }
            return ringInView(ring.toUInt());
        });
        EXPECT_TRUE(sameMission) << "the mission was started over";
        EXPECT_TRUE(m_client->waitUntil([&] { return m_client->tryGrab() == XCB_GRAB_STATUS_ALREADY_GRABBED; }))
            << "the keyboard was not held again";
        return inView;
    }

    static constexpr uint32_t normalState = 1;
};

// Openbox maps the ring windows on every desktop; it leaves a window meant
// for one desktop behind on a switch, unmapped and iconic.
TEST_F(RingWindowsUnderAWindowManagerTest, ADesktopSwitchKeepsTheRingWindowInView)
{
    QString ring = startRing({QStringLiteral("math")});
    ASSERT_FALSE(ring.isEmpty()) << "the ring never held the keyboard";
    const auto mission = m_probe.waitForLine(QStringLiteral("mission "));
    ASSERT_TRUE(mission && *mission != QStringLiteral("0")) << "the ring shows no mission";
    ASSERT_TRUE(m_client->waitUntil([&] { return ringInView(ring.toUInt()); })) << "the ring is not in view at all";
    m_client->watchMapping(ring.toUInt());

    // Openbox announces a desktop before it hides the old one's windows, and
    // has sent all of that before it takes the next switch: each step also
    // checks the one before.
    for (const uint32_t desktop : {1U, 0U, 2U, 0U}) {
        ASSERT_TRUE(switchTo(desktop));
        // A window on every desktop is never unmapped by the switch: the one
        // window stays, not one built again.
        EXPECT_TRUE(ringInView(ring.toUInt())) << "the ring window was left behind on desktop " << desktop;
        EXPECT_EQ(m_client->unmapsSoFar(), 0) << "the ring window was hidden by a switch, now on desktop " << desktop;
        EXPECT_EQ(m_client->tryGrab(), XCB_GRAB_STATUS_ALREADY_GRABBED) << "desktop " << desktop;
    }

    // Put on one desktop from outside, it is left behind by the next switch
    // and must come back.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop_for_window"), ring, QStringLiteral("0")}));
    ASSERT_TRUE(m_client->waitUntil([&] {
        return m_client->values(ring.toUInt(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == std::vector<uint32_t>{0};
    })) << "openbox did not move the ring window to one desktop";
    ASSERT_TRUE(switchTo(1));
    EXPECT_TRUE(comesBackInView(ring, mission)) << "the ring window left on one desktop did not come back";

    EXPECT_EQ(m_probe.process.state(), QProcess::Running);
    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

// Minimized through the window manager (iconic), unmapped or destroyed by
// another client, the ring window is back in view within the front tick, the
// same one or one built again, with the mission kept and the keyboard held.
TEST_F(RingWindowsUnderAWindowManagerTest, ARingWindowTakenAwayComesBack)
{
    QString ring = startRing({QStringLiteral("math")});
    ASSERT_FALSE(ring.isEmpty()) << "the ring never held the keyboard";
    const auto mission = m_probe.waitForLine(QStringLiteral("mission "));
    ASSERT_TRUE(mission && *mission != QStringLiteral("0")) << "the ring shows no mission";
    ASSERT_TRUE(m_client->waitUntil([&] { return ringInView(ring.toUInt()); })) << "the ring is not in view at all";

    // Minimized twice: the second time after the window came back from the first.
    for (const QString& takeAway : {QStringLiteral("windowminimize"), QStringLiteral("windowminimize"),
                                    QStringLiteral("windowunmap"), QStringLiteral("windowclose")}) {
        m_client->watchMapping(ring.toUInt());
        ASSERT_TRUE(xdotool({takeAway, ring})) << takeAway.toStdString();
        ASSERT_TRUE(m_client->waitUntil([&] { return m_client->unmapsSoFar() > 0; }))
            << "the ring window stayed mapped after " << takeAway.toStdString();
        EXPECT_TRUE(comesBackInView(ring, mission))
            << "the ring window did not come back after " << takeAway.toStdString();
    }
    EXPECT_EQ(m_probe.process.state(), QProcess::Running);
    m_probe.send("exit");
    EXPECT_TRUE(m_probe.process.waitForFinished(deadlineMs));
}

} // namespace
