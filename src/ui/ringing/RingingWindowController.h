#pragma once

#include "core/ports/RingingWindowController.h"
#include "ui/ringing/RingScreens.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QScreen;
class QWidget;
class QWindow;

namespace quellora::ui {

class RingingWindow;
class ScreenImmersion;

// Builds the ring screen of one display; the window takes ownership.
using RingViewFactory = std::function<QWidget*(std::shared_ptr<const RingingSession> session,
                                               const RingScreenLook& look, bool isInteractive)>;

// Covers every display with one frameless full-screen ring window while a
// session is shown. The display under the mouse gets the interactive screen;
// the others show theirs but swallow all input. The windows stay above every
// other window of the program and are built again when the displays change.
// While immersive, the interactive window holds the keyboard once it is
// drawn, and a timer brings the windows back to the front every second; at
// that tick a window taken away from outside (destroyed, unmapped, hidden by
// the compositor, put on another display, or not drawn a second after it was
// built) is built again, with the mission kept, and one that lost its full
// screen asks for it again. When the ring ends, the program's window left on
// screen takes the keyboard.
// Keys that reach another display's window go to the interactive one.
class RingingWindowController final : public QObject, public quellora::RingingWindowController {
    Q_OBJECT
public:
    RingingWindowController(RingViewFactory makeView, ScreenImmersion& immersion,
                            RingScreens screens = RingScreens::system());
    ~RingingWindowController() override;

    void show(std::shared_ptr<const RingingSession> session, const RingScreenLook& look) override;
    void dismiss() override;
    bool hasWindows() const override { return !m_windows.empty(); }
    void teardownWindows(FrontKeeping frontKeeping) override;
    void buildWindows() override;
    void raiseAll() override;

    // Keeps a new window on every virtual desktop before it is mapped; may be
    // empty (Wayland, offscreen).
    std::function<void(QWidget&)> keepOnEveryDesktop;
    // Told which ring windows are up: after each build and teardown, and at
    // every front tick, since a compositor may have given one a new surface.
    std::function<void(const std::vector<QWindow*>&)> windowsUp;

    // The display the next build makes interactive; null without displays.
    QScreen* interactiveScreen() const;
    QString displays() const;
    // The displays may have changed: the windows are built again when they
    // did. The application's screen signals lead here.
    void displaysChanged();
    // Brings the interactive window back to the front and to the keyboard.
    void frontTick();

    const std::vector<RingingWindow*>& windows() const { return m_windows; }
    RingingWindow* keyWindow() const { return m_keyWindow; }
    const std::shared_ptr<const RingingSession>& session() const { return m_session; }
    bool keepsFront() const { return m_frontTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a window was built and how it fared at the front ticks.
    struct Placement {
        QPointer<QScreen> screen;
        // Consecutive front ticks it was not drawn full screen on its display.
        int ticksAway = 0;
        // Windows built in a row for this display that never came on screen.
        int retries = 0;
    };

    // The most front ticks a display waits for its next window while its
    // windows keep failing (the session locked, the display off).
    static constexpr int longestWait = 8;

    bool immersive() const { return m_look.mode == RingScreenLook::Mode::immersive; }
    RingingWindow* makeWindow(QScreen* screen, bool interactive);
    void retire(RingingWindow* window);
    bool isOnScreen(std::size_t at) const;
    void keepWindowShown(std::size_t at, bool onScreen);
    // Whether a window shown may be unexposed for a moment (a frame late).
    static bool exposureLapses();
    void rebuildWindow(std::size_t at);
    // The next front tick comes a whole second after a window was built.
    void judgeNewWindowsLater();
    void tellWindowsUp();
    void watchScreen(QScreen* screen);
    void keyWindowPainted(RingingWindow* window);
    void holdKeyboard();
    bool isRingWindow(const QObject* object) const;

    RingViewFactory m_makeView;
    ScreenImmersion& m_immersion;
    RingScreens m_screens;

    std::vector<RingingWindow*> m_windows;
    // One for each window, in the same order.
    std::vector<Placement> m_placements;
    RingingWindow* m_keyWindow = nullptr;
    QTimer m_frontTimer;
    QString m_builtFor;
    // The displays themselves: one unplugged and back is another with the same name.
    QList<QPointer<QScreen>> m_builtOn;
    // Whether the last front tick found any ring window on screen.
    bool m_anyOnScreen = true;
    // The front tick asked for the keyboard since a ring window last had it.
    bool m_askedForFocus = false;
    bool m_observingDisplays = false;
    std::shared_ptr<const RingingSession> m_session;
    RingScreenLook m_look;
    // The window that had the keyboard before the ring: it takes it back.
    QPointer<QWidget> m_focusBefore;

    // Screen signals come in bursts (a display added changes the others'
    // geometry too): one check after the burst.
    QTimer m_displayCheck;
    // Another window of ours came up or forward: the ring goes back on top.
    QTimer m_raiseSoon;
};

} // namespace quellora::ui
