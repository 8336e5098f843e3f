/*
 * Checks the ring window controller from show() to dismiss() on two virtual displays: which window
 * is interactive, where clicks and keys go, and what happens when a window or a display is taken
 * away. Tests call show(), then drive the controller by hand through frontTick() or
 * displaysChanged() and compare window pointers to tell a kept window from a rebuilt one.
 * Painting, activation and the keyboard hold arrive through the event loop, so those checks wait
 * with a limit of ten seconds. Windows are deleted later than they are dismissed, so
 * flushDeletes() comes before a check that they are gone.
 */
#include "ui/ringing/RingingWindowController.h"
#include "support/LogCapture.h"

#include "RingWindowsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace quellora::testing {
namespace {

// These two texts tell the outcomes of displaysChanged() apart, windows built anew or left alone,
// so they must follow the wording the controller logs.
const QString rebuilt = QStringLiteral("Dovrel: displays changed: alarm window rebuilt");
const QString kept = QStringLiteral("Dovrel: screen parameters changed, same displays: alarm window kept");

TEST_F(RingWindowsTest, OneFramelessFullScreenWindowPerDisplayWithItsExactRectangle)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));

    ASSERT_EQ(controller->windows().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        RingingWindow* window = controller->windows()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(window->screen(), displays[i]);
        EXPECT_EQ(window->geometry(), displays[i]->geometry());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The content's rectangle is relative to its window, so it starts at 0,0 even on the right
        // display, whose own corner is at 1920,120.
        EXPECT_EQ(window->content()->geometry(), QRect(QPoint(0, 0), displays[i]->geometry().size()));
    }
    // The description joins one entry per display with a bar, each made of name, corner and size.
    // The order is that of the list, so the same displays in the same order give the same text.
    EXPECT_EQ(controller->displays(), QStringLiteral("Left:{{0, 0}, {1920, 1080}}|Right:{{1920, 120}, {1280, 1024}}"));
}

// Exactly one window is interactive in each case, and the key window, the view's flag and
// acceptsInput() must agree on which one it is.
TEST_F(RingWindowsTest, TheDisplayUnderTheMouseIsInteractiveElseThePrimaryOne)
{
    struct Case {
        QPoint mouse;
        int interactive;
    };
    const QPoint primaryCorner = QGuiApplication::primaryScreen()->geometry().topLeft();
    // The primary display is looked up rather than assumed, so the fallback cases hold whichever
    // of the two the platform makes primary.
    const int primaryIndex = QGuiApplication::primaryScreen() == left() ? 0 : 1;
    // The cases sit on the edges. The left display is 1920 by 1080, so 1919,1079 is its last
    // pixel. 1920,119 is past its right edge and one pixel above the right display's top at 120,
    // so it lies on neither display and the primary one is taken, as for -50,-50.
    for (const Case& c :
         {Case{{10, 10}, 0}, Case{{3000, 1100}, 1}, Case{{1919, 1079}, 0}, Case{{1920, 119}, primaryIndex},
          Case{{-50, -50}, primaryIndex}, Case{primaryCorner, primaryIndex}}) {
        SCOPED_TRACE(QStringLiteral("mouse at %1,%2").arg(c.mouse.x()).arg(c.mouse.y()).toStdString());
        // Each pass has its own controller, and the one before was destroyed at the end of its
        // pass, so the views noted for it are dropped.
        views.clear();
        mouse = c.mouse;
        auto controller = makeController();
        controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
        ASSERT_EQ(controller->windows().size(), 2u);
        EXPECT_EQ(controller->keyWindow(), controller->windows()[c.interactive]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(viewOf(controller->windows()[i])->isInteractive, i == c.interactive);
            EXPECT_EQ(controller->windows()[i]->acceptsInput(), i == c.interactive);
        }
    }
}

TEST_F(RingWindowsTest, OnlyTheInteractiveDisplayTakesClicksButKeysTypedOnAnyGoThere)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_EQ(controller->windows().size(), 2u);
    // The fixture's mouse is on the right display, which makes the window at index 1 the
    // interactive one.
    RingingWindow* quiet = controller->windows()[0];
    RingingWindow* interactive = controller->windows()[1];
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quiet));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(interactive));

    // The desktop gave the keyboard to the other display's window: the
    // first key already counts.
    for (RingingWindow* window : {quiet, interactive}) {
        // Focus is given to the quiet window's view as well, so its zero key count shows that keys
        // were passed on and not that the view had no focus.
        viewOf(window)->setFocus();
        const QPoint middle = window->rect().center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, middle);
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, middle);
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    }
    EXPECT_EQ(viewOf(quiet)->clicks, 0);
    EXPECT_EQ(viewOf(quiet)->keys, 0);
    // Each window gets two clicks and two keys. The quiet one's clicks are dropped, which leaves
    // 2, while its keys are passed on and add to the interactive window's own, 2 + 2 = 4.
    EXPECT_EQ(viewOf(interactive)->clicks, 2);
    EXPECT_EQ(viewOf(interactive)->keys, 4);

    // Escape typed there is the interactive window's Escape: it leaves the preview.
    actions->onExit = [&] { controller->dismiss(); };
    QTest::keyClick(quiet->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(actions->exits, 1);
    EXPECT_FALSE(controller->hasWindows());
    flushDeletes();
}

// Two kinds of loss are covered: a close request, which the window itself turns down, and a state
// change it cannot refuse, which has to be undone afterwards. In both the same window object must
// survive, as the mission on screen lives in it.
TEST_F(RingWindowsTest, ACloseRequestIsRefusedAndAWindowTakenAwayComesBack)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    ASSERT_EQ(controller->windows().size(), 2u);
    for (RingingWindow* window : controller->windows())
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // What a window manager's close (WM_DELETE_WINDOW) or a compositor's close binding sends.
    for (RingingWindow* window : controller->windows()) {
        // QWidget::close() returns false when the close event is ignored, so this checks the
        // refusal itself.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
    }
    // An exit queued by the refused close would run here, so the zero below is not just a matter
    // of looking too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(actions->exits, 0);
    EXPECT_TRUE(controller->hasWindows());

    // Minimized or unmapped anyway: back in full screen within a tick.
    RingingWindow* minimized = controller->windows()[0];
    RingingWindow* hidden = controller->windows()[1];
    minimized->showMinimized();
    hidden->hide();
    // The minimized window is awaited without a tick called by the test, whereas the hidden one is
    // checked straight after the explicit tick below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !minimized->isMinimized() && minimized->isFullScreen(); }, 10000));
    controller->frontTick();
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(hidden->isFullScreen());
    EXPECT_EQ(hidden->geometry(), displays[1]->geometry());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hidden));

    // Out of full screen (a compositor's "fullscreen disable"): asked again
    // at the next tick, the window and its screen kept.
    const auto before = controller->windows();
    for (RingingWindow* window : controller->windows())
        window->setWindowState(Qt::WindowNoState);
    controller->frontTick();
    // Equal pointers in the same order mean that the state was asked for again on the old windows
    // and none was rebuilt.
    EXPECT_EQ(controller->windows(), before);
    for (RingingWindow* window : controller->windows())
        EXPECT_TRUE(window->isFullScreen());

    // Once the ring is dismissed nothing comes back.
    std::vector<QPointer<RingingWindow>> windows(controller->windows().begin(), controller->windows().end());
    controller->dismiss();
    QCoreApplication::processEvents();
    flushDeletes();
    for (const auto& window : windows)
        EXPECT_TRUE(window.isNull());
}

// Each window is put on every desktop before it is mapped, and whoever keeps
// the display awake for the ring learns which windows are up.
TEST_F(RingWindowsTest, WindowsGoOnEveryDesktopAndTheirSetIsToldOnBuildTickAndTeardown)
{
    // Outlive the controller, which tells of its end.
    std::vector<std::pair<QWidget*, bool>> keptOnEveryDesktop;
    std::vector<std::vector<QWindow*>> told;
    auto controller = makeController();
    controller->keepOnEveryDesktop = [&](QWidget& window) {
        // The flag is true for a wrong moment: the window is already visible, or it has no native
        // window yet. The hook must run between the two, when there is a handle to work on but
        // nothing is mapped, so false is the wanted value.
        keptOnEveryDesktop.emplace_back(&window, window.isVisible() || !window.windowHandle());
    };
    controller->windowsUp = [&](const std::vector<QWindow*>& windows) { told.push_back(windows); };

    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    ASSERT_EQ(controller->windows().size(), 2u);
    std::vector<QWindow*> handles;
    for (std::size_t at = 0; at < 2; ++at) {
        // The index is checked first, since a hook that was not called for both windows would
        // otherwise have the test read past the end of the vector.
        ASSERT_LT(at, keptOnEveryDesktop.size());
        EXPECT_EQ(keptOnEveryDesktop[at].first, controller->windows()[at]);
        EXPECT_FALSE(keptOnEveryDesktop[at].second) << "not mapped yet, with its native window made";
        handles.push_back(controller->windows()[at]->windowHandle());
    }
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), handles);
    // Reports from the build are dropped, so that the one expected below can be put down to the
    // tick.
    told.clear();
    // A tick builds an undrawn window anew, which would change the handles, so both windows have
    // to be drawn before it.
    ASSERT_TRUE(allDrawn(*controller));
    controller->frontTick();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), handles);

    controller->dismiss();
    ASSERT_FALSE(told.empty());
    // The last report must be the empty set: whoever keeps the displays awake learns from it that
    // no ring window is left.
    EXPECT_TRUE(told.back().empty());
    flushDeletes();
}

// After displays came and went a compositor may put a ring window on another
// display, leaving its own bare: it is built again there, and keys and the
// keyboard hold follow the new interactive window.
TEST_F(RingWindowsTest, AWindowPutOnAnotherDisplayIsBuiltAgainOnItsOwn)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    ASSERT_EQ(controller->windows().size(), 2u);
    ASSERT_TRUE(allDrawn(*controller));
    // The first hold has to be in place before the window is moved, otherwise the counts of one
    // release and two holds further down would not describe the handover.
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 1; }, 10000)) << "immersion.holds never became 1";
    RingingWindow* other = controller->windows()[0];
    const QPointer<RingingWindow> astray = controller->windows()[1];
    ASSERT_EQ(controller->keyWindow(), astray);
    LogCapture log;

    // Moving the widget to the left screen stands in for the compositor: the window still exists,
    // but its own display is bare.
    astray->setScreen(left());
    controller->frontTick();
    // The replacement takes the same index as the lost window, so the position in windows() keeps
    // matching the position of the display.
    RingingWindow* replacement = controller->windows()[1];
    EXPECT_NE(replacement, astray.data());
    EXPECT_EQ(controller->windows()[0], other);
    EXPECT_EQ(replacement->screen(), right());
    EXPECT_EQ(replacement->geometry(), right()->geometry());
    EXPECT_TRUE(replacement->acceptsInput());
    EXPECT_EQ(controller->keyWindow(), replacement);
    // The window that stayed still forwards its keys, so its target must be changed too. Left as
    // it was, it would point at a window about to be deleted.
    EXPECT_EQ(other->keysGoTo, replacement);
    EXPECT_EQ(log.count("Dovrel: alarm window taken away from outside: built again"), 1u);
    // The hold belongs to one native window and cannot carry over: it is released once with the
    // old window and taken again when the new one has been drawn.
    EXPECT_EQ(immersion.releases, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 2; }, 10000)) << "immersion.holds never became 2";
    EXPECT_EQ(immersion.holder, replacement->windowHandle());
    flushDeletes();
    EXPECT_TRUE(astray.isNull());

    controller->dismiss();
    flushDeletes();
}

// Unlike an immersive ring, a windowed show treats a close request as a wish to leave, and passes
// it to the session's actions instead of closing the window itself.
TEST_F(RingWindowsTest, ClosingAPreviewLeavesIt)
{
    auto controller = makeController();
    actions->onExit = [&] { controller->dismiss(); };
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_TRUE(controller->hasWindows());
    // close() still returns false, because the window goes through the dismiss in onExit and not
    // through Qt's own closing. The exit may come after the call returns, hence the wait.
    EXPECT_FALSE(controller->windows()[0]->close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return actions->exits == 1; }, 10000));
    EXPECT_FALSE(controller->hasWindows());
    flushDeletes();
}

// The tick must tell two losses apart: the keyboard on another ring window is fine, since its keys
// are forwarded, but on a foreign window it has to be fetched back.
TEST_F(RingWindowsTest, TheFrontTickAsksForTheKeyboardOnceAndNotWhileAnyRingWindowHasIt)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    RingingWindow* key = controller->keyWindow();
    RingingWindow* quiet = controller->windows()[0];
    ASSERT_NE(key, quiet);
    const auto active = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10000);
    };
    ASSERT_TRUE(active(key));

    // The desktop moved the keyboard to the other display's window, whatever
    // it was told: its keys reach the mission, and the tick leaves it there.
    quiet->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    quiet->activateWindow();
    ASSERT_TRUE(active(quiet));
    controller->frontTick();
    // A request for activation made by the tick would take effect here, so the check after it sees
    // whether the quiet window really was left alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), quiet);

    // Another window took it: the tick asks for it back, and again after
    // each new loss. (A tool window: the ring does not answer its coming up
    // at once, as it does for the program's ordinary windows.)
    QWidget other(nullptr, Qt::Tool);
    other.setGeometry(100, 100, 300, 200);
    other.show();
    // The second pass shows that a request is not spent for good: once the key window has been
    // active again, the next loss leads to a new one.
    for (int loss = 0; loss < 2; ++loss) {
        SCOPED_TRACE(loss);
        other.activateWindow();
        ASSERT_TRUE(active(&other));
        controller->frontTick();
        EXPECT_TRUE(active(key));
    }
}

// Escape goes through two gates: the mode decides whether an exit is asked for, and the session's
// actions decide whether anything is dismissed.
TEST_F(RingWindowsTest, EscapeLeavesOnlyAWindowedShowWhoseSessionCanBeLeft)
{
    struct Case {
        const char* name;
        RingScreenLook::Mode mode;
        bool engineLeaves; // the session on screen can be left
        int exits;
        bool windowsStay;
    };
    // Immersive asks for no exit, so 0 exits and the windows stay. Windowed asks once and onExit
    // dismisses. In the last case onExit is not set, so the request is counted as 1 but the
    // windows stay.
    for (const Case& c : {Case{"immersive", RingScreenLook::Mode::immersive, true, 0, true},
                          Case{"windowed", RingScreenLook::Mode::windowed, true, 1, false},
                          Case{"windowed without exit", RingScreenLook::Mode::windowed, false, 1, true}}) {
        SCOPED_TRACE(c.name);
        auto controller = makeController();
        // New actions must be in place before makeSession(), which passes on the pointer held at
        // that moment. With shared actions the exit counts would add up from case to case.
        actions = std::make_shared<FakeRingingActions>();
        auto session = makeSession();
        if (c.engineLeaves)
            actions->onExit = [&] { controller->dismiss(); };
        controller->show(session, look(c.mode));
        RingingWindow* window = controller->keyWindow();
        ASSERT_NE(window, nullptr);
        QPointer<ProbeView> view = viewOf(window);
        // With the focus on the view, an Escape that the window did not catch would show up in the
        // view's key count.
        view->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(actions->exits, c.exits);
        EXPECT_EQ(controller->hasWindows(), c.windowsStay);
        // In the case that dismisses, the view may be deleted by now, so the count is read only
        // while the QPointer is still set.
        if (view) {
            EXPECT_EQ(view->keys, 0) << "Escape reached the ring screen";
        }
        flushDeletes();
    }
}

// Front keeping starts with show() itself, while the keyboard hold waits for the interactive
// window's first paint.
TEST_F(RingWindowsTest, ImmersionKeepsTheFrontAndHoldsTheKeyboardOnceTheInteractiveWindowIsDrawn)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    EXPECT_EQ(immersion.begun, 1);
    EXPECT_TRUE(controller->keepsFront());
    // No event loop has run since show(), so a hold counted here would have been taken on a window
    // with nothing drawn in it.
    EXPECT_EQ(immersion.holds, 0) << "held before the window was drawn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 1; }, 10000)) << "immersion.holds never became 1";
    EXPECT_EQ(immersion.holder, controller->keyWindow()->windowHandle());

    // A hold lost meanwhile (the program stopped answering) comes back with the front tick.
    immersion.holder = nullptr;
    controller->frontTick();
    // The fake's holder was cleared without telling the controller, so the tick has to look at the
    // actual state of the hold and not at a memory of having taken it.
    EXPECT_EQ(immersion.holder, controller->keyWindow()->windowHandle());

    controller->dismiss();
    EXPECT_FALSE(immersion.holdsKeyboard());
    EXPECT_FALSE(controller->keepsFront());
}

TEST_F(RingWindowsTest, AWindowedShowNeitherHoldsTheKeyboardNorKeepsTheFront)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->keyWindow()));
    // An immersive ring holds the keyboard just after its first paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->keyWindow()->hasPainted(); }, 10000));
    bool afterThePaint = false;
    // A hold queued by the paint would come before this timer in the event loop. Once the flag is
    // set, zero holds therefore means that none was asked for, not that it is still on its way.
    QTimer::singleShot(0, controller->keyWindow(), [&] { afterThePaint = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return afterThePaint; }, 10000));
    EXPECT_EQ(immersion.begun, 0);
    EXPECT_EQ(immersion.holds, 0);
    EXPECT_FALSE(controller->keepsFront());
    for (RingingWindow* window : controller->windows())
        EXPECT_TRUE(window->allowEscape);
}

// The second show() differs in both session and mode, so the checks would notice if either of them
// replaced what is already on screen.
TEST_F(RingWindowsTest, ShowWhileShownChangesNothing)
{
    auto controller = makeController();
    auto first = makeSession();
    controller->show(first, look(RingScreenLook::Mode::immersive));
    const auto windows = controller->windows();

    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));

    EXPECT_EQ(controller->session(), first);
    EXPECT_EQ(controller->windows(), windows);
    // One view per display from the first show; a third would mean that the factory had been
    // called again.
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(immersion.begun, 1);
    EXPECT_TRUE(controller->keepsFront());
    for (RingingWindow* window : controller->windows())
        EXPECT_FALSE(window->allowEscape);
}

TEST_F(RingWindowsTest, DismissClosesEverythingAndTwiceIsHarmless)
{
    auto controller = makeController();
    auto session = makeSession();
    controller->show(session, look(RingScreenLook::Mode::immersive));
    std::vector<QPointer<RingingWindow>> windows(controller->windows().begin(), controller->windows().end());
    // The hold is awaited so that there is something to release. The single release expected below
    // then shows that the second dismiss() did not let go again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 1; }, 10000)) << "immersion.holds never became 1";

    controller->dismiss();
    controller->dismiss();
    flushDeletes();

    EXPECT_FALSE(controller->hasWindows());
    EXPECT_EQ(controller->keyWindow(), nullptr);
    EXPECT_EQ(controller->session(), nullptr);
    EXPECT_FALSE(controller->keepsFront());
    EXPECT_FALSE(immersion.holdsKeyboard());
    EXPECT_EQ(immersion.releases, 1);
    for (const auto& window : windows)
        EXPECT_TRUE(window.isNull());
    // The factory noted the session once for each view. Those copies are dropped so that the count
    // below is 1 exactly when the test's own pointer is the last owner.
    shownSessions.clear();
    EXPECT_EQ(session.use_count(), 1) << "the session outlived the dismiss";
}

// The controller compares the displays it built for with those listed now. Rebuilding without a
// difference would throw away the mission in progress, so it happens only when the list has
// changed.
TEST_F(RingWindowsTest, DisplayChangesRebuildOnlyWhenTheDisplaysDiffer)
{
    // The ring starts with the left display alone and the mouse on it, which leaves the right one
    // free to arrive later.
    displays = {left()};
    mouse = {100, 100};
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    ASSERT_EQ(controller->windows().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 1; }, 10000)) << "immersion.holds never became 1";
    LogCapture log;

    // Same displays: every window and the mission in it stay.
    const auto before = controller->windows();
    controller->displaysChanged();
    EXPECT_EQ(controller->windows(), before);
    EXPECT_EQ(log.count(kept.toStdString()), 1u);

    // A display comes, with the mouse on it: the new one is interactive.
    displays = {left(), right()};
    mouse = {2500, 500};
    controller->displaysChanged();
    EXPECT_EQ(log.count(rebuilt.toStdString()), 1u);
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_EQ(controller->windows()[1]->geometry(), right()->geometry());
    EXPECT_EQ(controller->keyWindow(), controller->windows()[1]);
    // A rebuild tears the windows down but must not end front keeping on the way.
    EXPECT_TRUE(controller->keepsFront());
    // The hold died with the old window and is taken again on the new one.
    EXPECT_EQ(immersion.releases, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 2; }, 10000)) << "immersion.holds never became 2";
    EXPECT_EQ(immersion.holder, controller->keyWindow()->windowHandle());

    // The application's own screen signal leads to the same check.
    displays = {right()};
    // The signal is emitted by hand and the left screen still exists. What counts is that it makes
    // the controller read `displays` again, and the check may run later, hence the wait.
    emit qApp->screenRemoved(left());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->windows().size() == 1u; }, 10000))
        << "controller->windows().size() never became 1u";
    EXPECT_EQ(controller->windows()[0]->screen(), right());
    // The count runs from the start of the capture: one rebuild when the right display came and
    // one when the left display went.
    EXPECT_EQ(log.count(rebuilt.toStdString()), 2u);
}

// A ring without displays is kept as a session with no windows, and the first display change that
// brings some builds them for that same session.
TEST_F(RingWindowsTest, ARingShownWithoutDisplaysAppearsWhenADisplayComes)
{
    displays = {};
    auto controller = makeController();
    auto session = makeSession();
    controller->show(session, look(RingScreenLook::Mode::immersive));
    EXPECT_FALSE(controller->hasWindows());
    EXPECT_EQ(controller->keyWindow(), nullptr);
    EXPECT_EQ(controller->interactiveScreen(), nullptr);
    // The tick has to cope with no key window at all: it does nothing that takes a hold.
    controller->frontTick();
    EXPECT_EQ(immersion.holds, 0);

    LogCapture log;
    displays = {left(), right()};
    controller->displaysChanged();
    EXPECT_EQ(log.count(rebuilt.toStdString()), 1u);
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_EQ(controller->session(), session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holds == 1; }, 10000)) << "immersion.holds never became 1";
}

// show() ignores a second session while windows are up, but with none built the later call wins,
// in session and in mode alike. Here the immersive ring gives way to a windowed one, so Escape is
// allowed and front keeping is off.
TEST_F(RingWindowsTest, ASessionShownWhileNoDisplayIsListedReplacesTheKeptOne)
{
    displays = {};
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    displays = {left(), right()};
    auto next = makeSession();
    controller->show(next, look(RingScreenLook::Mode::windowed));
    EXPECT_EQ(controller->session(), next);
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_TRUE(controller->keyWindow()->allowEscape);
    EXPECT_FALSE(controller->keepsFront());
}

TEST_F(RingWindowsTest, DisplayChangesAfterDismissDoNothing)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    controller->dismiss();
    LogCapture log;
    // The list does differ from the one the ring was built for, so a live ring would be rebuilt
    // here.
    displays = {left()};
    controller->displaysChanged();
    // Neither the text for rebuilt windows nor the one for kept windows may appear, since without
    // a session there is nothing to compare.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(controller->hasWindows());
}

// The program's own ordinary windows are answered as they come up, so this test calls no tick and
// expects the key window to be active again.
TEST_F(RingWindowsTest, AWindowOfOursOpenedAfterTheRingGoesBelowIt)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::windowed));
    RingingWindow* key = controller->keyWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == key; }, 10000))
        << "QApplication::activeWindow() never became key";

    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 400, 300);
    mainWindow.show();
    mainWindow.activateWindow();
    mainWindow.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == key; }, 10000))
        << "QApplication::activeWindow() never became key";
}

// The steps are used one by one in the order the engine needs: tear down, build, then raise. The
// session survives the teardown, so buildWindows() has what it needs without another show().
TEST_F(RingWindowsTest, TheRebuildStepsOfTheEngineAfterSleep)
{
    auto controller = makeController();
    controller->show(makeSession(), look(RingScreenLook::Mode::immersive));
    QPointer<RingingWindow> old = controller->keyWindow();
    // With `keep`, the ring still counts as being in front while it has no windows. With `stop`,
    // further down, the same teardown ends that as well.
    controller->teardownWindows(RingingWindowController::FrontKeeping::keep);
    EXPECT_FALSE(controller->hasWindows());
    EXPECT_TRUE(controller->keepsFront());
    controller->buildWindows();
    controller->raiseAll();
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_NE(controller->keyWindow(), old.data());
    // The new key window has to take the hold for itself, so the wait compares the holder with its
    // native window rather than counting holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return immersion.holder == controller->keyWindow()->windowHandle(); }, 10000))
        << "immersion.holder never became controller->keyWindow()->windowHandle()";

    controller->teardownWindows(RingingWindowController::FrontKeeping::stop);
    EXPECT_FALSE(controller->keepsFront());
}

} // namespace
} // namespace quellora::testing
