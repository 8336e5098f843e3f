/*
 * Tests the application delegate from launch to quit with a fake environment that records calls by
 * name, a virtual clock and real Qt widgets. Each test sets the fixture's fields, launches, then
 * acts through the delegate, the keyboard or the menus and checks the window, the tray item, the
 * route and the recorded calls. Two kinds of time are in play: the delegate's own timers move with
 * time.advance(), while painting and the window notice need real event loop turns through
 * qWaitFor. What must hold during the launch itself has to be set before launch().
 */
#include "FakeShellEnvironment.h"

#include "../ui/Gallery.h"
#include "app/AppDelegate.h"
#include "core/model/Alarm.h"
#include "core/shell/Router.h"
#include "support/VirtualTime.h"
#include "ui/design/Button.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/KitAlert.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/StatusItem.h"
#include "ui/shell/WindowNotice.h"
#include "ui/shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quellora::app {
namespace {

using testing::FakeShellEnvironment;
using testing::VirtualTime;

// 2026-03-02 10:00:00 UTC.
constexpr TimePoint delegateStart{Millis(1'772'445'600'000)};

// Compares whole names, so "checkForUpdates" does not count the forced "checkForUpdates(force)".
int count(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// Separators become a dash in the list, so that one comparison covers the entries, their order and
// their grouping.
std::vector<std::string> menuTitles(QMenu* menu)
{
    std::vector<std::string> titles;
    for (QAction* action : menu->actions())
        titles.push_back(action->isSeparator() ? "—" : action->text().toStdString());
    return titles;
}

// The delegate gets lambdas that read these fields at the time of each call, so a test can change
// the hour, the tray or the desktop while it runs. The settings live in the fixture and outlast a
// delegate, which lets a test act out a second run.
struct AppDelegateTest : ::testing::Test {
    QTemporaryDir folder;
    QSettings memory{folder.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat};
    VirtualTime time{delegateStart};
    FakeShellEnvironment environment;
    Router router;
    double hour = 10.0;
    std::vector<bool> taskbarListings; // what the window was last asked, in order
    bool trayPresent = true;
    // Handed over as it stands when dependencies() runs, so a test has to set it before launching.
    std::function<void(QObject*, std::function<void()>)> screenWait; // empty: the offscreen screen
    // Calls of the hook that follows the tray item.
    int statusItemsUp = 0;
    // The room of the screen beside its panels: a 1920 x 1080 desktop with a
    // panel of 30 at the bottom unless a test says otherwise.
    QRect desktop{0, 0, 1920, 1050};
    // Declared last, so it is destroyed first, while the clock, router, settings and environment
    // it refers to still exist.
    std::unique_ptr<AppDelegate> delegate;

    // The lambdas capture the fixture, which therefore must outlive the delegate. The initialisers
    // have to keep the order in which the fields are declared.
    AppDelegate::Dependencies dependencies()
    {
        return AppDelegate::Dependencies{
            .environment = environment,
            .clock = time,
            .timers = time,
            .router = router,
            .memory = memory,
            .screens =
                [this](const AppRoute& route, QWidget* parent) {
                    // Plain widgets take the place of the real screens, each named after its
                    // route's key.
                    auto* screen = new QWidget(parent);
                    screen->setObjectName(QString::fromStdString(route.key()));
                    return screen;
                },
            .onboarding = [](QWidget* parent) { return new QWidget(parent); },
            .newAlarmRoute = [] { return AppRoute::editor(Alarm{}); },
            .fractionalHour = [this](TimePoint) { return hour; },
            .listInTaskbar = [this](QWidget&, bool listed) { taskbarListings.push_back(listed); },
            .trayHostPresent = [this] { return trayPresent; },
            .whenScreenAvailable = screenWait,
            .afterStatusItem = [this] { ++statusItemsUp; },
            .availableArea = [this](std::optional<QPoint>) { return desktop; },
        };
    }

    // Launches and waits for the main window's first frame, after which the
    // tray item is up.
    void launch()
    {
        // When no screen is available there is no window and no frame to wait for, so the wait is
        // skipped and the test goes on with the tray item alone.
        launchWithoutWaiting();
        if (window()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->statusItem() != nullptr; }, 30000));
        }
    }

    void launchWithoutWaiting()
    {
        // On a repeated call the new delegate is built before the old one is destroyed. A test
        // that means a restart calls delegate.reset() first.
        delegate = std::make_unique<AppDelegate>(dependencies());
        delegate->launch();
    }

    // Needs a delegate, and is null while the window still waits for a screen.
    ui::MainWindow* window() const { return delegate->mainWindow(); }

    // The desktop with its panel and the window where it stands, its frame
    // drawn as a window manager's would be.
    void keepDesktopPicture(const QString& name)
    {
        // Outstanding layout and painting are settled first, so that the picture shows the
        // window's final state.
        QApplication::processEvents();
        QImage picture(desktop.width(), desktop.height() + 30, QImage::Format_RGB32);
        picture.fill(QColor(0x3A, 0x4A, 0x5C));
        QPainter painter(&picture);
        painter.fillRect(QRect(0, desktop.height(), desktop.width(), 30), QColor(0x10, 0x10, 0x14));
        // geometry() is the client area without its frame. The frame is painted as a larger
        // rectangle first, and the window's own picture is laid over its middle.
        const QRect client = window()->geometry();
        painter.fillRect(client.marginsAdded(ui::assumedWindowFrame), QColor(0x60, 0x60, 0x68));
        painter.drawPixmap(client.topLeft(), window()->grab());
        painter.end();
        gallery::keep(picture, name);
    }
};

TEST_F(AppDelegateTest, LaunchStartsInOrderAndOpensTheMainWindow)
{
    // Does not wait for the frame, because the tray item must be seen to be missing before it.
    launchWithoutWaiting();
    EXPECT_EQ(environment.calls, (std::vector<std::string>{"startEngine", "startIdleGuard", "syncLaunchAgent"}));
    ASSERT_NE(window(), nullptr);
    // The tray item, the icons and the update check follow the window's first
    // frame, once; the window was shown, and is painted, without them, even
    // when the program became active before that frame.
    EXPECT_EQ(delegate->statusItem(), nullptr);
    bool paintedWithoutTray = false;
    // Watches the window up to its first paint. The function is emptied before it is called, so it
    // runs once, and from then on the filter returns early: icon changes are counted only up to
    // that paint. Returning false lets the window handle its events as usual.
    struct FirstPaint final : QObject {
        std::function<void()> seen;
        int iconChangesBefore = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (!seen)
                return false;
            if (event->type() == QEvent::WindowIconChange || event->type() == QEvent::ApplicationWindowIconChange)
                ++iconChangesBefore;
            if (event->type() == QEvent::Paint)
                std::exchange(seen, {})();
            return false;
        }
    } firstPaint;
    firstPaint.seen = [&] {
        paintedWithoutTray = !delegate->statusItem() && count(environment.calls, "startUpdates") == 0;
    };
    window()->installEventFilter(&firstPaint);
    // Becoming active before the first frame must not bring the tray item or the update check
    // forward.
    delegate->didBecomeActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(environment.calls, "startUpdates") == 1; }, 30000));
    EXPECT_TRUE(paintedWithoutTray);
    EXPECT_EQ(firstPaint.iconChangesBefore, 0) << "no icon was drawn and sent before the first frame";
    ASSERT_NE(delegate->statusItem(), nullptr);
    EXPECT_EQ(statusItemsUp, 1);
    EXPECT_FALSE(window()->windowIcon().isNull()) << "the window's icon comes with the tray item's";
    // A second showing paints again, and the count of one below shows that the work tied to the
    // first frame is not repeated.
    window()->hide();
    window()->show();
    QApplication::processEvents();
    EXPECT_EQ(count(environment.calls, "startUpdates"), 1);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Quellora"));
    EXPECT_EQ(window()->rootView()->size(), QSize(1080, 700));
    ASSERT_NE(delegate->statusItem(), nullptr);
    EXPECT_TRUE(delegate->statusItem()->exists());
    EXPECT_TRUE(delegate->statusItem()->isVisible());
}

TEST_F(AppDelegateTest, ClosingTheWindowOrCtrlQOnlyHides)
{
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);
    ui::MainWindow* first = window();

    // Waits until the window has a full-size backing store; otherwise the check below that hiding
    // gives it up would pass without anything having been released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->backingStore()->size() == first->size(); }, 30000));
    // False means that the close was refused: the delegate hides the window instead of letting it
    // close.
    EXPECT_FALSE(first->close());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(delegate->rules().hiddenToMenuBar());
    const QSize kept = first->backingStore()->size();
    EXPECT_LE(kept.width() * kept.height(), 1) << "hidden in the tray, it keeps no picture of the window";

    delegate->openMainWindow();
    EXPECT_EQ(window(), first) << "the same window comes back";
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->backingStore()->size() == first->size(); }, 30000))
        << "shown again, the whole window is painted afresh";
    EXPECT_FALSE(delegate->rules().hiddenToMenuBar());

    // Shortcuts reach only the active window, and without a window manager nobody activates it, so
    // the test does.
    first->activateWindow();
    QApplication::setActiveWindow(first);
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(first->isVisible()) << "Ctrl+Q hides";
    EXPECT_FALSE(delegate->rules().userInitiatedQuit());

    delegate->openMainWindow();
    QApplication::setActiveWindow(first);
    QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(first->isVisible()) << "Ctrl+W hides";

    // None of the ways of hiding may have begun a quit: no approval was sent and no state was
    // written.
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(count(environment.calls, "persistState"), 0);

    // Counts the main windows among all top-level widgets, since a second one would not show in
    // window().
    delegate->openMainWindow();
    delegate->openMainWindow();
    const auto tops = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(tops.begin(), tops.end(), [](QWidget* w) { return qobject_cast<ui::MainWindow*>(w); }), 1)
        << "opening twice makes one window";
}

TEST_F(AppDelegateTest, WithoutATrayHidingMinimizesAndTheWindowsOwnQuitEnds)
{
    // Set before the launch, as the window is told about the taskbar before it is shown. The
    // setting says no taskbar, yet the window is listed, because without a tray it could not be
    // reached.
    trayPresent = false;
    environment.taskbar = false;
    desktop = QRect(0, 0, 1366, 738);
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);
    ui::MainWindow* first = window();
    EXPECT_EQ(taskbarListings, std::vector<bool>{true}) << "the taskbar is the only way back";

    // The close button and the end of a wake-up leave it in the taskbar.
    EXPECT_FALSE(first->close());
    // Minimized is still visible in Qt's terms, so both are checked: the window left the screen
    // but was not hidden.
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMinimized());
    delegate->openMainWindow();
    EXPECT_FALSE(first->isMinimized());
    delegate->hideToMenuBar();
    EXPECT_TRUE(first->isVisible() && first->isMinimized());
    // Gets past the moment after hiding in which a reopen is ignored; 500 ms would be too soon.
    time.advance(Millis(1000));
    delegate->handleReopen();
    EXPECT_FALSE(first->isMinimized()) << "the taskbar brings it back";

    // Ctrl+Q is the tray's Quit now, with its checks.
    QApplication::setActiveWindow(first);
    // The same key is pressed twice. With a snooze waiting the quit is refused and explained, and
    // without one it ends the program, so the refusal must leave nothing behind that blocks the
    // second try.
    environment.snoozePending = true;
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(delegate->rules().userInitiatedQuit());
    // Refused, and the window says why.
    auto* notice = first->rootView()->findChild<ui::WindowNotice*>(QStringLiteral("windowNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Quellora can't quit while a snoozed alarm is waiting to ring again."));
    // The notice has to lie wholly inside the window, also on this small desktop.
    EXPECT_TRUE(first->rootView()->rect().contains(notice->geometry()));
    keepDesktopPicture(QStringLiteral("main-window-quit-refused-1366x768"));
    environment.snoozePending = false;
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AppDelegateTest, ATrayThatComesLaterTakesTheHiddenWindowAndOneThatGoesGivesItBack)
{
    trayPresent = false;
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);
    ui::MainWindow* first = window();

    // Changing the field alone tells the delegate nothing; trayHostChanged() makes it look again.
    // The same pair of steps takes the tray away further down.
    trayPresent = true;
    delegate->trayHostChanged();
    EXPECT_FALSE(first->close());
    EXPECT_FALSE(first->isVisible()) << "hidden to the tray that came";
    QApplication::setActiveWindow(first);
    delegate->openMainWindow();
    QApplication::setActiveWindow(first);
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(first->isVisible()) << "with a tray Ctrl+Q hides again";
    EXPECT_EQ(ended.count(), 0);

    // The panel quits while the window is hidden to it.
    trayPresent = false;
    // The window was hidden to a tray that is now gone. It must come back by itself, minimized and
    // listed in the taskbar, as nothing else could bring it back.
    delegate->trayHostChanged();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMinimized());
    EXPECT_EQ(taskbarListings.back(), true);
}

TEST_F(AppDelegateTest, WithoutAScreenTheMainWindowWaitsForTheFirstOne)
{
    // The action is stored instead of run, so the test decides when the first screen appears.
    std::vector<std::function<void()>> waiting;
    screenWait = [&waiting](QObject*, std::function<void()> action) { waiting.push_back(std::move(action)); };
    launch();
    EXPECT_EQ(window(), nullptr) << "no window while the screen list is empty";
    ui::StatusItem* item = delegate->statusItem();
    ASSERT_NE(item, nullptr) << "the rest of the launch went on, the tray item at once";
    // Enough time has passed for a reopen to count, so if nothing is added to the waiting list, it
    // is because the window is already on order.
    time.advance(Millis(1000));
    delegate->handleReopen();
    delegate->openMainWindow();
    ASSERT_EQ(waiting.size(), 1u) << "one window, however often it was asked for";

    waiting.front()(); // the first screen comes
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(delegate->rules().hiddenToMenuBar());
    // Its first frame starts the update check and leaves the tray item be.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(environment.calls, "startUpdates") == 1; }, 30000));
    // The tray item was made without waiting for a frame, so the first frame must keep this very
    // object and not run the hook a second time.
    EXPECT_EQ(delegate->statusItem(), item);
    EXPECT_EQ(statusItemsUp, 1);
}

TEST_F(AppDelegateTest, TaskbarSettingReachesTheOpenWindowAtOnceAndEachTimeItOpens)
{
    // Tray present and setting off, so the window is kept out of the taskbar. The list must hold
    // exactly one entry: the window is told once before it shows.
    environment.taskbar = false;
    launch();
    EXPECT_EQ(taskbarListings, std::vector<bool>{false}) << "the new window is told before it shows";

    // The settings switch, both ways, while the window is open.
    environment.taskbar = true;
    delegate->applyTaskbarPresence();
    environment.taskbar = false;
    delegate->applyTaskbarPresence();
    EXPECT_EQ(taskbarListings, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(window()->isVisible()) << "leaving the taskbar keeps the window open";

    delegate->hideToMenuBar();
    // Emptied after hiding, so that what remains is only what reopening the window says.
    taskbarListings.clear();
    delegate->openMainWindow();
    EXPECT_EQ(taskbarListings, std::vector<bool>{false}) << "told again when it reopens";
}

TEST_F(AppDelegateTest, QuitIsRefusedWhileRingingOrSnoozingAndOtherwiseEndsInOrder)
{
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);

    // Both reasons for refusal are tried one after the other on the same window. A refused quit
    // must leave userInitiatedQuit() false, or a later Ctrl+Q would be taken for a real quit.
    environment.snoozePending = true;
    delegate->perform(StatusMenuAction::quit);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(delegate->rules().userInitiatedQuit());
    EXPECT_TRUE(window()->isVisible()) << "a refused Quit changes nothing";

    environment.snoozePending = false;
    environment.ringing = true;
    delegate->perform(StatusMenuAction::quit);
    EXPECT_EQ(ended.count(), 0);
    auto* notice = window()->rootView()->findChild<ui::WindowNotice*>(QStringLiteral("windowNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Quellora can't quit while an alarm is ringing."));
    // The notice goes away on real time, not on the virtual clock, so the test waits its full
    // display time plus a wide margin for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, ui::WindowNotice::shownMs + 30000))
        << "the line goes by itself";
    // Ctrl+Q with a tray is refused as well while a snooze waits (the tray's
    // icon is away then, so hiding would leave nothing to come back from),
    // and the window says why.
    environment.ringing = false;
    environment.snoozePending = true;
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(delegate->rules().hiddenToMenuBar());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Quellora can't quit while a snoozed alarm is waiting to ring again."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, ui::WindowNotice::shownMs + 30000));
    // Ctrl+Q with a tray only hides: nothing was refused, nothing is said.
    environment.snoozePending = false;
    // Nothing is refused any more, so terminating from the window just hides it, and a notice
    // showing now would be a false one.
    delegate->openMainWindow();
    delegate->requestTerminate();
    EXPECT_FALSE(notice->isVisible());
    delegate->openMainWindow();

    environment.ringing = false;
    // Drops the calls made during the launch, so the comparison holds those of the quit alone. Lid
    // protection is withdrawn twice, on either side of the idle guard, and the state is written
    // last, when the guards are down.
    environment.calls.clear();
    delegate->perform(StatusMenuAction::quit);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(environment.calls, (std::vector<std::string>{"stopAllLidProtection", "stopIdleGuard",
                                                           "stopAllLidProtection", "persistState"}));
}

TEST_F(AppDelegateTest, ALaunchsQuitIsTheTrayMenusQuitAndHearsWhyItIsRefused)
{
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);
    environment.snoozePending = true;
    // The caller learns which of the two reasons applies, so each is set alone. The third call,
    // with neither, is the one that ends the program.
    EXPECT_EQ(delegate->quitForLaunch(), platform::HandOffAnswer::refusedWhileSnoozed);
    environment.snoozePending = false;
    environment.ringing = true;
    EXPECT_EQ(delegate->quitForLaunch(), platform::HandOffAnswer::refusedWhileRinging);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(delegate->rules().userInitiatedQuit()) << "a later Ctrl+Q still only hides";

    environment.ringing = false;
    EXPECT_EQ(delegate->quitForLaunch(), platform::HandOffAnswer::done);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(AppDelegateTest, GracefulTerminationRestoresVolumeWithdrawsGuardsAndWritesState)
{
    launch();
    QSignalSpy ended(delegate.get(), &AppDelegate::terminationApproved);
    environment.ringing = true; // a SIGTERM cannot be refused, even mid-ring
    environment.calls.clear();
    delegate->terminateGracefully();
    EXPECT_EQ(ended.count(), 1);
    // Only the ends of the sequence are fixed: the volume comes back first and the state is
    // written last. In between lid protection may be withdrawn more than once, hence at least one.
    EXPECT_EQ(environment.calls.front(), "restoreRingVolume");
    EXPECT_EQ(count(environment.calls, "stopIdleGuard"), 1);
    EXPECT_GE(count(environment.calls, "stopAllLidProtection"), 1);
    EXPECT_EQ(environment.calls.back(), "persistState");
}

TEST_F(AppDelegateTest, SigtermEndsTheEventLoopOnEveryScreenWhateverElseIsOnScreen)
{
    // Another window on screen beside the main one: the X11 tray's own icon
    // window, an alert without a parent.
    QWidget other;
    other.setObjectName(QStringLiteral("otherTopLevel"));
    other.show();
    // Each entry brings the window into one state from which the program must still be able to
    // end.
    struct Screen {
        const char* name;
        std::function<void()> show;
    };
    const std::vector<Screen> screens = {
        {"onboarding", [this] { window()->rootView()->setOnboardingShown(true); }},
        {"dashboard", [this] { router.go(AppRoute::dashboard()); }},
        {"editor", [this] { router.go(AppRoute::editor(Alarm{})); }},
        {"companion", [this] { router.go(AppRoute::companion()); }},
        {"settings", [this] { router.go(AppRoute::settings()); }},
        {"stats", [this] { router.go(AppRoute::stats()); }},
        {"weather", [this] { router.go(AppRoute::weather()); }},
        {"minimized without a tray",
         [this] {
             // Changes the tray under a running delegate, which makes hiding minimize. The loop
             // sets the field back to true before each launch.
             trayPresent = false;
             delegate->hideToMenuBar();
         }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        trayPresent = true;
        launch();
        // Has to be repeated in each round, since launch() makes a new delegate.
        endEventLoopOnApproval(*delegate);
        screen.show();
        // Runs on the first turn of the loop below. Called directly, it would ask for the end of a
        // loop that has not started, and that request would be lost.
        QTimer::singleShot(0, delegate.get(), [this] { delegate->terminateGracefully(); });
        QTimer watchdog; // gone with this round, so it can end no later loop
        watchdog.setSingleShot(true);
        // Ends a stuck loop with 99, so a hang shows up as a wrong exit code instead of a test
        // that never returns.
        QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program kept running";
    }
}

TEST_F(AppDelegateTest, AStopBeforeTheLaunchRanBringsNothingUp)
{
    // The stop arrives between construction and launch. The calls it makes itself are cleared, so
    // only what launch() does afterwards is looked at.
    delegate = std::make_unique<AppDelegate>(dependencies());
    delegate->terminateGracefully();
    environment.calls.clear();
    delegate->launch();
    EXPECT_EQ(count(environment.calls, "startEngine"), 0);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(delegate->statusItem(), nullptr);
}

TEST_F(AppDelegateTest, ReopenSoonAfterHidingIsIgnored)
{
    // Only the virtual clock counts here: a reopen 500 ms after hiding is ignored, and one at 1000
    // ms is obeyed.
    launch();
    delegate->hideToMenuBar();
    time.advance(Millis(500));
    delegate->handleReopen();
    EXPECT_FALSE(window()->isVisible());
    time.advance(Millis(500));
    delegate->handleReopen();
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(AppDelegateTest, StatusItemHiddenForASnoozeComesBackAfterTheDelay)
{
    // Two hidings overlap. The first would end at 300 s; the second, made at 200 s, moves the end
    // to 500 s. At 400 s the item must still be away, which shows that the first timer was
    // dropped, and at 500 s it is back.
    launch();
    auto* item = delegate->statusItem();
    delegate->setMenuBarHiddenForSnooze(true, Millis(300'000));
    EXPECT_FALSE(item->isVisible());
    time.advance(Millis(200'000));
    delegate->setMenuBarHiddenForSnooze(true, Millis(300'000)); // replaces the first restore
    time.advance(Millis(200'000));
    EXPECT_FALSE(item->isVisible());
    time.advance(Millis(100'000));
    EXPECT_TRUE(item->isVisible());

    // With no delay there is no timer, so an hour changes nothing. What brings the item back is
    // opening the window, and only once no snooze is pending.
    delegate->setMenuBarHiddenForSnooze(true, std::nullopt);
    time.advance(Millis(3'600'000));
    EXPECT_FALSE(item->isVisible()) << "without a delay it stays hidden";

    environment.snoozePending = true;
    delegate->hideToMenuBar();
    EXPECT_FALSE(item->isVisible()) << "hiding the window during a snooze leaves the item hidden";
    delegate->openMainWindow();
    EXPECT_FALSE(item->isVisible());
    environment.snoozePending = false;
    delegate->openMainWindow();
    EXPECT_TRUE(item->isVisible());
}

// While a snooze keeps the tray icon away there is no icon to come back
// from: hiding the window (Ctrl+H, its close button) minimizes it to the
// taskbar, as without a tray, and a window hidden to the icon as a snooze
// takes it away comes back minimized.
TEST_F(AppDelegateTest, WhileASnoozeKeepsTheTrayIconAwayHidingMinimizes)
{
    // The snooze flag and the hidden item are set separately, as the engine and the tray are
    // separate here: the flag says why the icon is away, the call takes it away.
    launch();
    ui::MainWindow* first = window();
    auto* item = delegate->statusItem();
    environment.snoozePending = true;
    delegate->setMenuBarHiddenForSnooze(true, Millis(315'000));
    ASSERT_FALSE(item->isVisible());

    QApplication::setActiveWindow(first);
    QTest::keyClick(first, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(first->isVisible() && first->isMinimized()) << "Ctrl+H";
    // The taskbar listing has to come with the minimizing, or the window could not be found again.
    EXPECT_EQ(taskbarListings.back(), true);
    delegate->openMainWindow();
    EXPECT_FALSE(first->isMinimized());
    EXPECT_FALSE(first->close());
    EXPECT_TRUE(first->isVisible() && first->isMinimized()) << "the close button";
    EXPECT_FALSE(item->isVisible());

    // The snooze over and the icon back, hiding hides to it again.
    environment.snoozePending = false;
    // No virtual time has passed since the item was hidden, so this step lands exactly on its
    // return. The flag is cleared first, as it would be when the snooze ends.
    time.advance(Millis(315'000));
    ASSERT_TRUE(item->isVisible());
    delegate->openMainWindow();
    EXPECT_FALSE(first->close());
    EXPECT_FALSE(first->isVisible());

    // Here the order is turned round: the window is already hidden to the icon when the icon goes,
    // so the delegate must bring it back to the taskbar by itself.
    environment.snoozePending = true;
    delegate->setMenuBarHiddenForSnooze(true, Millis(315'000));
    EXPECT_TRUE(first->isVisible() && first->isMinimized()) << "hidden to the icon a snooze took away";
}

// The engine brings back a snooze kept from the last run as it starts, before
// the tray item is made after the window's first frame: the item comes up
// hidden and shows when the snooze's time and grace are over.
TEST_F(AppDelegateTest, ASnoozeKeptFromTheLastRunKeepsTheTrayItemAwayFromTheStart)
{
    // Runs inside launch(), when the delegate already exists but its tray item does not. The
    // request to hide must be remembered until the item is made.
    environment.onStartEngine = [this] {
        environment.snoozePending = true;
        delegate->setMenuBarHiddenForSnooze(true, Millis(315'000));
    };
    launch();
    auto* item = delegate->statusItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->exists());
    EXPECT_FALSE(item->isVisible());
    delegate->openMainWindow();
    EXPECT_FALSE(item->isVisible()) << "opening the window during the snooze leaves it away";
    // Waiting for the first frame did not move the virtual clock, so the 315 s still count from
    // the engine's start: 314 s is just short and one more second reaches it.
    time.advance(Millis(314'000));
    EXPECT_FALSE(item->isVisible());
    environment.snoozePending = false;
    time.advance(Millis(1000));
    EXPECT_TRUE(item->isVisible());
}

TEST_F(AppDelegateTest, TrayMenuAndTitleFollowTheState)
{
    environment.feed = true;
    launch();
    auto* item = delegate->statusItem();
    // Built directly for the first look; further down aboutToShow() stands for a person opening
    // the menu, which must refresh it as well.
    item->rebuildMenu();
    EXPECT_EQ(menuTitles(item->menu()),
              (std::vector<std::string>{"No alarm scheduled", "—", "Open Quellora", "Add alarm\u2026", "Companion",
                                        "Check for Updates\u2026", "—", "Quit Quellora"}));
    EXPECT_EQ(item->title(), QString());

    // Two hours after the 10:00 start, which gives both the 12:00 and the "in 2h 0m" of the entry.
    environment.next = ShellEnvironment::NextAlarm{delegateStart + Millis(2 * 3'600'000), "12:00"};
    environment.idleGuard = "Armed";
    environment.offer = ShellEnvironment::UpdateOffer{"1.2", false};
    item->menu()->aboutToShow();
    EXPECT_EQ(menuTitles(item->menu()),
              (std::vector<std::string>{"Install update: version 1.2", "—", "Next alarm \u00B7 12:00 (in 2h 0m)",
                                        "Idle guard \u00B7 Armed", "—", "Open Quellora", "Add alarm\u2026", "Companion",
                                        "Check for Updates\u2026", "—", "Quit Quellora"}));
    const auto lines = item->menu()->findChildren<QAction*>(QStringLiteral("statusInfo"));
    // Lines that only inform are disabled so that they cannot be chosen, while the commands stay
    // enabled.
    EXPECT_EQ(lines.size(), 2) << "the next alarm and the Idle Guard";
    for (QAction* line : lines)
        EXPECT_FALSE(line->isEnabled()) << line->text().toStdString();
    EXPECT_TRUE(item->menu()->findChild<QAction*>(QStringLiteral("statusAddAlarm"))->isEnabled());

    // The title follows within the 30 s status timer.
    EXPECT_EQ(item->title(), QString());
    // The title still held its old text after the menu was rebuilt: it changes on the timer or on
    // a direct refresh, not with the menu. Its leading space is part of the expected text and sets
    // it off from the icon.
    time.advance(Millis(30'000));
    EXPECT_EQ(item->title(), QStringLiteral(" 12:00"));
    environment.showNextAlarm = false;
    delegate->refreshStatusTitle();
    EXPECT_EQ(item->title(), QString());
}

TEST_F(AppDelegateTest, TrayTooltipAndMenuFollowAScheduleChangeAtOnce)
{
    launch();
    auto* item = delegate->statusItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->toolTip(), QStringLiteral("Quellora"));

    // A saved alarm: the store announces it, and the tray reads it in the
    // same turn, with no timer run.
    environment.next = ShellEnvironment::NextAlarm{delegateStart + Millis(6 * 3'600'000 + 17 * 60'000), "4:17 PM"};
    // Stands for the store's announcement. The clock is not advanced afterwards, so neither the
    // tooltip nor the menu can owe its new text to the 30 s timer. From 10:00, 6 h 17 min leads to
    // 4:17 PM.
    environment.stateChanged();
    EXPECT_EQ(item->toolTip(), QStringLiteral("Quellora \u00B7 4:17 PM"));
    EXPECT_EQ(menuTitles(item->menu()).front(), "Next alarm \u00B7 4:17 PM (in 6h 17m)");

    // The way back matters as well: with no alarm left the tooltip must lose its time, not keep
    // the last one.
    environment.next.reset();
    environment.stateChanged();
    EXPECT_EQ(item->toolTip(), QStringLiteral("Quellora"));
    EXPECT_EQ(menuTitles(item->menu()).front(), "No alarm scheduled");
}

TEST_F(AppDelegateTest, MenuEntriesOpenTheWindowOnTheirScreen)
{
    launch();
    // The window is hidden first, so that the menu entry has to bring it back as well as change
    // the route.
    delegate->hideToMenuBar();
    time.advance(Millis(1000));
    delegate->perform(StatusMenuAction::addAlarm);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(router.route().kind(), AppRoute::Kind::editor);
    ASSERT_NE(router.route().alarm(), nullptr);
    // A new alarm gets its own id, so the expected one takes over the id from the route. All other
    // fields are then compared with the defaults.
    EXPECT_EQ(*router.route().alarm(), [&] {
        Alarm expected;
        expected.id = router.route().alarm()->id;
        return expected;
    }()) << "a new default alarm";

    delegate->perform(StatusMenuAction::openCompanion);
    EXPECT_EQ(router.route(), AppRoute::companion());
    // A check asked for from the menu is a forced one and is recorded under its own name, apart
    // from the unforced checks of the timer.
    delegate->perform(StatusMenuAction::checkForUpdates);
    EXPECT_EQ(count(environment.calls, "checkForUpdates(force)"), 1);
    delegate->perform(StatusMenuAction::downloadUpdate);
    EXPECT_EQ(count(environment.calls, "installOfferedUpdate"), 1);
}

TEST_F(AppDelegateTest, UpdateAlertOpensWithoutBlockingAndInstallsOnlyOnInstall)
{
    environment.feed = true;
    launch();
    // One row for each outcome of a check. Where no button is named the alert's first one is
    // pressed; the installs column says whether that press may start an installation.
    struct Case {
        std::optional<ShellEnvironment::UpdateOffer> offer;
        bool answered;
        const char* answer; // the button pressed
        QString text;
        int installs;
    };
    const Case cases[] = {
        {std::nullopt, true, nullptr, QStringLiteral("Quellora is up to date"), 0},
        {std::nullopt, false, nullptr, QStringLiteral("Couldn't check for updates"), 0},
        {ShellEnvironment::UpdateOffer{"1.2", false}, true, "updateLater", QStringLiteral("Quellora 1.2 is available"),
         0},
        {ShellEnvironment::UpdateOffer{"1.2", false}, true, "updateInstall",
         QStringLiteral("Quellora 1.2 is available"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.answer ? std::string(" / ") + c.answer : std::string()));
        environment.offer = c.offer;
        environment.answered = c.answered;
        // Cleared in each round, so the number of installations belongs to this answer alone.
        environment.calls.clear();
        delegate->perform(StatusMenuAction::checkForUpdates);
        ASSERT_TRUE(environment.pendingCheck);
        // The stored callback is taken out before it is called, so the next round finds one only
        // if a new check was really started.
        std::exchange(environment.pendingCheck, nullptr)(); // returns at once: the alert is opened, not run

        // The pointer turns null when the alert is deleted, which the end of the round relies on.
        QPointer<ui::KitAlert> alert = window()->findChild<ui::KitAlert*>(QStringLiteral("updateAlert"));
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), c.text);
        // The install button must exist exactly when there is an offer, so that "up to date" and a
        // failed check have nothing to install.
        EXPECT_EQ(alert->findChild<ui::DOVButton*>(QStringLiteral("updateInstall")) != nullptr, c.offer.has_value());
        QAbstractButton* answer =
            c.answer ? alert->findChild<ui::DOVButton*>(QString::fromLatin1(c.answer)) : alert->buttons().value(0);
        ASSERT_NE(answer, nullptr);
        answer->click();
        EXPECT_EQ(count(environment.calls, "installOfferedUpdate"), c.installs);
        // Deleting a closed alert is left to the event loop, and none is running here, so the
        // waiting deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alert.isNull()) << "closed alerts go away";
    }
}

TEST_F(AppDelegateTest, MoodImageFollowsHourAndGardenEvery30Seconds)
{
    launch();
    // The mood is worked out at each call: awake at 10, asleep at 21.5. The hour stays at 21.5
    // when the garden wilts, so wilted has to win over asleep.
    EXPECT_EQ(delegate->menuBarMood(), MenuBarMood::awake);
    EXPECT_EQ(delegate->statusItem()->imageDescription(), QStringLiteral("Quellora"));
    hour = 21.5;
    EXPECT_EQ(delegate->menuBarMood(), MenuBarMood::asleep);
    environment.wilted = true;
    EXPECT_EQ(delegate->menuBarMood(), MenuBarMood::wilted);
    // The item keeps its old image until a refresh, and no virtual time has passed that could have
    // caused one.
    delegate->refreshMoodIcons();
    EXPECT_EQ(delegate->statusItem()->imageDescription(), QStringLiteral("Quellora, companion wilted"));

    environment.calls.clear();
    // 900 s hold one run of the 15-minute timer and 900 / 30 = 30 runs of the status timer.
    time.advance(Millis(900'000));
    EXPECT_EQ(count(environment.calls, "refreshDecay"), 1) << "the 15-minute decay timer";
    EXPECT_EQ(count(environment.calls, "checkForUpdates"), 30) << "the 30 s status timer asks, unforced";
}

TEST_F(AppDelegateTest, MainMenuHasItsEntriesInOrderWithCtrlShortcuts)
{
    launch();
    auto* bar = window()->menuBar();
    ASSERT_NE(bar, nullptr);
    // The whole bar is flattened into one list, so that a moved, added or missing entry shows up
    // in a single comparison. An entry without a shortcut keeps the space after its text, as in
    // "Zoom ".
    std::vector<std::string> layout;
    for (QAction* top : bar->actions()) {
        layout.push_back("[" + top->text().toStdString() + "]");
        for (QAction* entry : top->menu()->actions()) {
            layout.push_back(entry->isSeparator()
                                 ? "—"
                                 : entry->text().toStdString() + " " + entry->shortcut().toString().toStdString());
        }
    }
    EXPECT_EQ(layout, (std::vector<std::string>{"[Quellora]", "About Quellora ", "—", "Hide Quellora Ctrl+H", "—",
                                                "Quit Quellora Ctrl+Q", "[Edit]", "Undo Ctrl+Z", "Redo Ctrl+Shift+Z",
                                                "—", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select All Ctrl+A",
                                                "[Window]", "Minimize Ctrl+M", "Zoom ", "—", "Close Ctrl+W"}));

    // The edit commands reach the focused field.
    auto* field = new QLineEdit(window()->rootView());
    field->setText(QStringLiteral("07:30"));
    field->show();
    QApplication::setActiveWindow(window());
    // The command acts on the focused widget, so the field has to be shown in an active window and
    // given the focus before the action is triggered.
    field->setFocus();
    QApplication::processEvents();
    window()->findChild<QAction*>(QStringLiteral("menuSelectAll"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("07:30"));
    delete field;

    // About opens its box and returns at once.
    window()->findChild<QAction*>(QStringLiteral("menuAbout"))->trigger();
    // Found right after the trigger with no event loop turned in between, which shows that the box
    // does not block its caller.
    auto* about = window()->findChild<ui::AboutBox*>(QStringLiteral("aboutBox"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->versionText(), QStringLiteral("Version 0.1.0"));
    QTest::mouseClick(about->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AppDelegateTest, WindowFrameIsRememberedBetweenRuns)
{
    // The frame is saved to the settings file, the delegate and its window are destroyed, and a
    // second launch reads it back. At 1200 x 780 it differs from the usual size and fits the 1920
    // x 1050 room, so it must return unchanged.
    launch();
    window()->resize(1200, 780);
    window()->saveFrame();
    delegate.reset();
    launch();
    EXPECT_EQ(window()->size(), QSize(1200, 780));
}

// A 1366 x 768 desktop whose panel takes 30 at the bottom: the window and its
// frame fit beside the panel, as wide as on a large screen, and a frame saved
// on a larger screen comes back inside too.
TEST_F(AppDelegateTest, WindowAndItsFrameFitBesideThePanelOfASmallScreen)
{
    desktop = QRect(0, 0, 1366, 738);
    launch();
    // Checks both the assumed frame and the one Qt reports, because a window manager's frame may
    // not be known where the test runs.
    const auto inside = [&] {
        const QRect frame = window()->geometry().marginsAdded(ui::assumedWindowFrame);
        return desktop.contains(frame) && desktop.contains(window()->frameGeometry());
    };
    EXPECT_TRUE(inside()) << "frame " << window()->frameGeometry().height() << " high";
    // Only the height gives way: 738 points cannot hold a root view of 700 together with what
    // surrounds it, while 1080 in width fits easily.
    EXPECT_EQ(window()->rootView()->width(), 1080);
    EXPECT_LT(window()->rootView()->height(), 700);
    keepDesktopPicture(QStringLiteral("main-window-1366x768"));

    // Taller than the 738 of the desktop, as if saved on a larger screen. On the next launch the
    // height must shrink, while 1300 still fits the 1366 and is kept.
    window()->resize(1300, 760);
    window()->saveFrame();
    delegate.reset();
    launch();
    EXPECT_TRUE(inside());
    EXPECT_EQ(window()->width(), 1300) << "only as much smaller as the screen needs";

    // The same window on the larger desktops keeps the size of a fresh one.
    for (const QRect room : {QRect(0, 0, 1280, 770), QRect(0, 0, 1920, 1050)}) {
        // The saved 1300-wide frame has to be forgotten, or the next launch would restore it
        // instead of choosing a fresh size. The old delegate goes first, so that it cannot write
        // to the cleared settings.
        delegate.reset();
        memory.clear();
        desktop = room;
        launch();
        EXPECT_TRUE(inside());
        EXPECT_EQ(window()->rootView()->size(), QSize(1080, 700));
        keepDesktopPicture(QStringLiteral("main-window-%1x%2").arg(room.width()).arg(room.height() + 30));
    }
}

TEST_F(AppDelegateTest, OnboardingCoversTheWindowUntilFinished)
{
    // Set before the launch, since that is when the cover is put up.
    environment.onboarded = false;
    launch();
    ASSERT_NE(window()->rootView()->onboarding(), nullptr);
    // Without animation the cover is gone as soon as onboarding is completed, and the check below
    // needs no waiting.
    window()->rootView()->setAnimationsEnabled(false);
    environment.completeOnboarding();
    EXPECT_EQ(window()->rootView()->onboarding(), nullptr);
}

} // namespace
} // namespace quellora::app
