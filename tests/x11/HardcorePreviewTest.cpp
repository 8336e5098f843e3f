// The wake-up check preview as a user runs it, on a real X server: the frame
// line it prints, the bottom bar of another program it avoids, and its exit
// with status 0 on time, without writing the state file.
#include "platform/util/X11Atoms.h"
#include "support/TempDir.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

using quellora::testing::OwnXServer;

// Runs the program's check preview on a private X server and judges it from outside: by its
// standard output, exit code and running time, and by the properties of its window. Two tests let
// preview run the program to its end and compare the collected PreviewRun; the third starts it
// without waiting and looks for the panel through WindowProbe meanwhile. DockBar plays another
// program and must be mapped before the preview starts. Both helpers open their own connection to
// the fixture's server, so they see what any other client would.
constexpr int deadlineMs = 30000;

// A bar of another program docked along the bottom edge, as a panel or
// taskbar declares itself to the desktop.
// What a window manager reads of a client's top-level windows.
class WindowProbe {
public:
    explicit WindowProbe(const QByteArray& display) { m_connection = xcb_connect(display.constData(), nullptr); }
    ~WindowProbe() { xcb_disconnect(m_connection); }

    // The mapped top-level window of process `pid` sized `size`, or 0.
    xcb_window_t find(qint64 pid, uint16_t width, uint16_t height)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, screen->root), nullptr), &std::free);
        // No reply means the request or the connection failed, which callers see as "not found".
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        // Only direct children of the root are looked at, so a window that a window manager had
        // put in a frame would be missed.
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t window = children[i];
            // A window can vanish between the tree query and these requests. Its replies are then
            // null, which the condition below checks before reading them.
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
                &std::free);
            Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
            // A window without the property gives an empty list, so the size is checked before the
            // first value is read.
            const auto owner = cardinals(window, "_NET_WM_PID");
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry && geometry->width == width
                && geometry->height == height && owner.size() == 1 && owner[0] == pid)
                return window;
        }
        return 0;
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name)
    {
        // The 1 asks for the atom only if it exists. A name no client has interned gives
        // XCB_ATOM_NONE, and then no window can carry such a property.
        Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE)
            return {};
        // Reads from offset 0 at most 16 units of four bytes, so longer lists are cut to 16
        // values. A property of another type comes back without data and ends as an empty list.
        Reply<xcb_get_property_reply_t> property(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 16), nullptr),
            &std::free);
        // A missing property is answered with format 0, not with a null reply, so this check
        // covers it too.
        if (!property || property->format != 32)
            return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
        // The length is in bytes: one cardinal gives 4, and 4 / 4 = 1 element. The values are
        // copied because the reply is freed on return.
        return {data, data + xcb_get_property_value_length(property.get()) / 4};
    }

private:
    // xcb allocates replies with malloc and leaves them to the caller, hence std::free as the
    // deleter.
    template <typename T>
    using Reply = std::unique_ptr<T, decltype(&std::free)>;

    xcb_connection_t* m_connection = nullptr;
};

// The window lasts as long as the object, since the server destroys it when the connection closes.
// A test must keep the bar in scope while the preview runs.
class DockBar {
public:
    DockBar(const QByteArray& display, int y, int height)
    {
        m_connection = xcb_connect(display.constData(), nullptr);
        // A failed connection is still a valid pointer that the destructor has to release; m_ready
        // stays false to tell the test.
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, static_cast<int16_t>(y),
                          static_cast<uint16_t>(screen->width_in_pixels), static_cast<uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        // The type is set before mapping, so whoever sees the bar appear can already read that it
        // is a dock. No strut is set: type and geometry are all it declares.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dock);
        // Any process id but the preview's own will do; it marks the bar as belonging to another
        // program.
        const uint32_t otherPid = 1;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &otherPid);
        xcb_map_window(m_connection, window);
        // Waiting for a reply sends the buffered requests and returns once the server has handled
        // them, so the bar is up before the constructor ends.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_ready = true;
    }
    ~DockBar() { xcb_disconnect(m_connection); }
    bool ready() const { return m_ready; }

private:
    xcb_atom_t atom(const char* name) { return quellora::platform::internAtom(m_connection, name); }

    xcb_connection_t* m_connection = nullptr;
    bool m_ready = false;
};

// An exit code of -1 stands for a run that crashed or had to be killed.
struct PreviewRun {
    QString output;
    int exitCode = -1;
    bool finished = false;
    qint64 milliseconds = 0;
};

class HardcorePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        m_server = std::make_unique<OwnXServer>();
        ASSERT_FALSE(m_server->display().isEmpty()) << "Xvfb did not start";
    }

    void startPreview(QProcess& program, const QStringList& options)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_server->display()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(m_data.path().string()));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Its idle time comes from its own X server: on the test run's session
        // bus it would ask the mock idle monitors other tests put there.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        program.setProcessEnvironment(environment);
        // Standard output stays apart from the error channel, so messages printed there cannot
        // upset the exact comparison of the frame line.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(DOVREL_PROGRAM),
                      QStringList{QStringLiteral("--preview-hardcore-check")} + options);
    }

    PreviewRun preview(const QStringList& options)
    {
        QProcess program;
        QElapsedTimer clock;
        // Started before the program, so the time includes its launch and is only good for a lower
        // bound.
        clock.start();
        startPreview(program, options);
        PreviewRun run;
        run.finished = program.waitForFinished(deadlineMs);
        run.milliseconds = clock.elapsed();
        if (!run.finished) {
            program.kill();
            program.waitForFinished(deadlineMs);
        }
        run.output = QString::fromUtf8(program.readAllStandardOutput());
        // QProcess gives a meaningful exit code only after a normal exit; a run killed above
        // counts as a crash.
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        return run;
    }

    quellora::testing::TempDir m_data;
    std::unique_ptr<OwnXServer> m_server;
};

TEST_F(HardcorePreviewTest, PrintsTheFrameAndExitsWithZeroAfterTheFinish)
{
    // Full after one second: finished on the first tick, gone 2.6 s later.
    const PreviewRun run = preview(
        {QStringLiteral("--seconds"), QStringLiteral("2"), QStringLiteral("--progress"), QStringLiteral("0.5")});
    ASSERT_TRUE(run.finished) << "the preview did not end";
    EXPECT_EQ(run.exitCode, 0);
    // The top follows the same sum as in the bar test, from a bottom edge at 800: 800 - 20 + 24 -
    // 108 = 696.
    EXPECT_EQ(run.output, QStringLiteral("HUD frame (480.0, 696.0, 320.0, 108.0)\n"));
    // Half of 2 s is left at the start, then come the 2.6 s: 1000 + 2600 = 3600 ms.
    EXPECT_GE(run.milliseconds, 3600);
    EXPECT_FALSE(std::filesystem::exists(m_data.path() / "Dovrel" / "state.json")) << "the state file was written";
}

TEST_F(HardcorePreviewTest, AvoidsAnotherProgramsBottomBarAndSurvivesNumbersThatAreNot)
{
    // Covers 760 to 800, the bottom 40 rows of the display.
    DockBar bar(m_server->display(), 760, 40);
    ASSERT_TRUE(bar.ready());
    const PreviewRun run = preview({QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--progress"),
                                    QStringLiteral("nan"), QStringLiteral("--idle"), QStringLiteral("inf"),
                                    QStringLiteral("--screen"), QStringLiteral("1e300"), QStringLiteral("--dark")});
    ASSERT_TRUE(run.finished) << "the preview did not end";
    EXPECT_EQ(run.exitCode, 0);
    // The body's bottom 20 above the bar's top (760): 760 - 20 + 24 - 108.
    EXPECT_EQ(run.output, QStringLiteral("HUD frame (480.0, 656.0, 320.0, 108.0)\n"));
}

} // namespace

namespace {

TEST_F(HardcorePreviewTest, PanelStaysOnEveryDesktop)
{
    QProcess program;
    startPreview(program, {QStringLiteral("--seconds"), QStringLiteral("3")});
    ASSERT_TRUE(program.waitForStarted(deadlineMs));
    WindowProbe probe(m_server->display());
    QDeadlineTimer deadline(deadlineMs);
    xcb_window_t panel = 0;
    // Looks about every 50 ms for a window of the size in the printed frame, 320 by 108, and gives
    // up early when the program ends.
    while (!(panel = probe.find(program.processId(), 320, 108)) && !deadline.hasExpired()
           && program.state() == QProcess::Running)
        program.waitForFinished(50);
    ASSERT_NE(panel, 0u) << "no panel window appeared";
    // 0xFFFFFFFF is the desktop number that means all desktops. A missing property reads as an
    // empty list and fails here as well.
    EXPECT_EQ(probe.cardinals(panel, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF});
    EXPECT_TRUE(program.waitForFinished(deadlineMs));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
