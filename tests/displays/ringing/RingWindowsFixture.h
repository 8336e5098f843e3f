/*
 * Gives the ring window tests a controller wired to fakes: the displays, the mouse position, the
 * keyboard immersion, the sounds and the actions all come from fields a test can change.
 * makeController() passes lambdas that read those fields at the time of the call, so a test sets
 * `displays` or `mouse` first and calls the controller next. The view factory makes ProbeView
 * widgets and notes each view with the session and look it was made for. SetUp() stops a test
 * unless there are exactly two screens. A controller must not outlive its fixture, as the lambdas
 * capture `this`.
 */
#pragma once

#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/ringing/RingingWindowController.h"

#include "FakeScreenImmersion.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

namespace quellora::testing {

using ui::RingingWindow;
using ui::RingingWindowController;

// A ring screen that counts what reaches it.
class ProbeView final : public QWidget {
public:
    explicit ProbeView(bool interactive) : isInteractive(interactive) { setFocusPolicy(Qt::StrongFocus); }
    bool isInteractive;
    int clicks = 0;
    int keys = 0;

protected:
    // Neither handler calls the base class, so the event stays accepted and does not travel on to
    // the parent window.
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

inline QScreen* left()
{
    return QGuiApplication::screens().at(0);
}

inline QScreen* right()
{
    return QGuiApplication::screens().at(1);
}

class RingWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the two virtual displays are missing";
        displays = {left(), right()};
    }

    std::unique_ptr<RingingWindowController> makeController()
    {
        auto screens = ui::RingScreens{
            .list = [this] { return followsQt ? QGuiApplication::screens() : displays; },
            .primary = [] { return QGuiApplication::primaryScreen(); },
            .cursor = [this] { return mouse; },
        };
        auto factory = [this](std::shared_ptr<const RingingSession> session, const RingScreenLook& look,
                              bool interactive) {
            // The QPointer turns null once the view is deleted, so a dismissed or rebuilt view can
            // be tested without dangling. Entries at the same index in the three vectors belong to
            // the same factory call until a test clears one of them.
            views.push_back(new ProbeView(interactive));
            shownSessions.push_back(session);
            looks.push_back(look);
            return views.back().data();
        };
        return std::make_unique<RingingWindowController>(factory, immersion, screens);
    }

    std::shared_ptr<RingingSession> makeSession()
    {
        return std::make_shared<RingingSession>(alarmAt(7, 5), 2, RingingSession::Phase::ringing,
                                                std::vector<MissionType>{}, false, RingingSession::Trigger::scheduled,
                                                sounds, actions);
    }

    static RingScreenLook look(RingScreenLook::Mode mode) { return RingScreenLook{.mode = mode}; }

    // The cast is unchecked and holds because the factory makes no other kind of view.
    ProbeView* viewOf(RingingWindow* window) { return static_cast<ProbeView*>(window->content()); }

    // Drawn where it belongs, in full screen.
    static bool onItsDisplay(RingingWindow* window, QScreen* display)
    {
        return window->hasPainted() && window->windowHandle() && window->windowHandle()->isExposed()
               && window->isFullScreen() && window->screen() == display && window->geometry() == display->geometry();
    }

    // Every window drawn, as it is long before the first front tick.
    static bool allDrawn(const RingingWindowController& controller)
    {
        return QTest::qWaitFor(
            [&] {
                for (RingingWindow* window : controller.windows())
                    if (!window->hasPainted() || !window->windowHandle()->isExposed())
                        return false;
                return true;
            },
            10000);
    }

    // A null receiver means every object with a pending deleteLater(), so the tests can check for
    // deleted windows without returning to an event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QList<QScreen*> displays;
    // The displays are those Qt has, not `displays`.
    bool followsQt = false;
    // Inside the right display, which spans x 1920 to 3199 and y 120 to 1143, so the second window
    // is interactive unless a test moves the mouse.
    QPoint mouse{2000, 500};
    FakeScreenImmersion immersion;
    FakeEffectSounds sounds;
    std::shared_ptr<FakeRingingActions> actions = std::make_shared<FakeRingingActions>();
    std::vector<QPointer<ProbeView>> views;
    std::vector<std::shared_ptr<const RingingSession>> shownSessions;
    std::vector<RingScreenLook> looks;
};

} // namespace quellora::testing
