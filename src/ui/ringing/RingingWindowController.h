#pragma once

#include "core/ports/RingingWindowController.h"
#include "ui/ringing/RingScreens.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QScreen;
class QWidget;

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
// drawn, and a timer brings the windows back to the front every second. When
// the ring ends, the program's window left on screen takes the keyboard.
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
    bool immersive() const { return m_look.mode == RingScreenLook::Mode::immersive; }
    void watchScreen(QScreen* screen);
    void keyWindowPainted(RingingWindow* window);
    void holdKeyboard();
    bool isRingWindow(const QObject* object) const;

    RingViewFactory m_makeView;
    ScreenImmersion& m_immersion;
    RingScreens m_screens;

    std::vector<RingingWindow*> m_windows;
    RingingWindow* m_keyWindow = nullptr;
    QTimer m_frontTimer;
    QString m_builtFor;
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
