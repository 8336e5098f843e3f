#include "ui/ringing/RingingWindowController.h"

#include "core/engine/RingingActions.h"
#include "core/util/Log.h"
#include "ui/ringing/FocusAfterRing.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/ringing/ScreenImmersion.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace quellora::ui {

using namespace std::chrono_literals;

RingingWindowController::RingingWindowController(RingViewFactory makeView, ScreenImmersion& immersion,
                                                 RingScreens screens)
    : m_makeView(std::move(makeView))
    , m_immersion(immersion)
    , m_screens(std::move(screens))
{
    m_frontTimer.setInterval(1s);
    connect(&m_frontTimer, &QTimer::timeout, this, &RingingWindowController::frontTick);
    m_displayCheck.setSingleShot(true);
    m_displayCheck.setInterval(0);
    connect(&m_displayCheck, &QTimer::timeout, this, &RingingWindowController::displaysChanged);
    m_raiseSoon.setSingleShot(true);
    m_raiseSoon.setInterval(0);
    connect(&m_raiseSoon, &QTimer::timeout, this, [this] {
        if (hasWindows())
            raiseAll();
    });

    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        m_displayCheck.start();
    });
    connect(qApp, &QGuiApplication::screenRemoved, &m_displayCheck, qOverload<>(&QTimer::start));
    connect(qApp, &QGuiApplication::primaryScreenChanged, &m_displayCheck, qOverload<>(&QTimer::start));
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

RingingWindowController::~RingingWindowController()
{
    dismiss();
}

void RingingWindowController::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, &m_displayCheck, qOverload<>(&QTimer::start), Qt::UniqueConnection);
}

void RingingWindowController::show(std::shared_ptr<const RingingSession> session, const RingScreenLook& look)
{
    if (hasWindows())
        return;
    if (QWidget* active = QApplication::activeWindow(); !isRingWindow(active))
        m_focusBefore = active;
    m_session = std::move(session);
    m_look = look;
    buildWindows();
    if (immersive()) {
        m_immersion.begin();
        m_frontTimer.start();
    } else {
        // An immersive ring kept without displays may be the one replaced.
        m_frontTimer.stop();
    }
    raiseAll();
    m_observingDisplays = true;
    qApp->installEventFilter(this);
}

void RingingWindowController::dismiss()
{
    m_observingDisplays = false;
    qApp->removeEventFilter(this);
    m_frontTimer.stop();
    m_immersion.releaseKeyboard();
    const bool hadWindows = hasWindows();
    teardownWindows(FrontKeeping::stop);
    m_session.reset();
    if (hadWindows)
        focusWindowLeftOnScreen(m_focusBefore);
    m_focusBefore = nullptr;
}

void RingingWindowController::teardownWindows(FrontKeeping frontKeeping)
{
    if (frontKeeping == FrontKeeping::stop)
        m_frontTimer.stop();
    // The keyboard hold dies with its window anyway; giving it back first
    // keeps what the immersion believes in step with the display server.
    m_immersion.releaseKeyboard();
    for (RingingWindow* window : m_windows)
        retire(window);
    m_windows.clear();
    m_placements.clear();
    m_keyWindow = nullptr;
    tellWindowsUp();
}

void RingingWindowController::retire(RingingWindow* window)
{
    window->onEscape = nullptr;
    window->onFirstPaint = nullptr;
    window->staysOpen = false;
    window->keysGoTo = nullptr;
    window->hide();
    // Escape may have led here from inside the window's own handler.
    window->deleteLater();
}

void RingingWindowController::buildWindows()
{
    if (!m_session)
        return;
    const QList<QScreen*> screens = m_screens.list();
    QScreen* target = interactiveScreen();
    for (QScreen* screen : screens) {
        const bool interactive = screen == target;
        RingingWindow* window = makeWindow(screen, interactive);
        if (interactive)
            m_keyWindow = window;
        m_windows.push_back(window);
        m_placements.push_back(Placement{.screen = screen});
    }
    if (!m_keyWindow && !m_windows.empty())
        m_keyWindow = m_windows.front();
    // The desktop may give the keyboard to any display's window (the one
    // under the pointer, the one mapped last): every key belongs to the
    // mission, the first one too.
    for (RingingWindow* window : m_windows)
        if (window != m_keyWindow)
            window->keysGoTo = m_keyWindow;
    m_askedForFocus = false;
    m_builtFor = displaySignature(screens);
    m_builtOn.clear();
    for (QScreen* screen : screens)
        m_builtOn.append(screen);
    judgeNewWindowsLater();
    tellWindowsUp();
}

RingingWindow* RingingWindowController::makeWindow(QScreen* screen, bool interactive)
{
    auto* window = new RingingWindow(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName(interactive ? QStringLiteral("interactiveRingWindow") : QStringLiteral("ringWindow"));
    window->allowEscape = !immersive();
    window->onEscape = [this] {
        // Leaving may dismiss the ring and release the session.
        if (const auto session = m_session)
            session->actions().exit(*session);
    };
    window->setAcceptsInput(interactive);
    window->staysOpen = true;
    window->setContent(m_makeView(m_session, m_look, interactive));
    window->onFirstPaint = [this, window] { keyWindowPainted(window); };
    // Without a window manager full screen alone leaves a small window at
    // the origin of the first display: the rectangle is set explicitly.
    // Full screen as a state, not showFullScreen(), which would also make
    // each display's window active in turn.
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    if (keepOnEveryDesktop) {
        // Before it is mapped, so a window manager never shows it on one
        // desktop only.
        window->winId();
        keepOnEveryDesktop(*window);
    }
    window->show();
    return window;
}

void RingingWindowController::raiseAll()
{
    for (RingingWindow* window : m_windows)
        window->raise();
    if (m_keyWindow) {
        m_keyWindow->raise();
        m_keyWindow->activateWindow();
    }
}

QScreen* RingingWindowController::interactiveScreen() const
{
    return ui::interactiveScreen(m_screens);
}

QString RingingWindowController::displays() const
{
    return displaySignature(m_screens.list());
}

void RingingWindowController::displaysChanged()
{
    if (!m_observingDisplays)
        return;
    const QList<QScreen*> screens = m_screens.list();
    const bool sameScreens = std::equal(screens.begin(), screens.end(), m_builtOn.begin(), m_builtOn.end(),
                                        [](QScreen* now, const QPointer<QScreen>& built) { return now == built; });
    if (sameScreens && displaySignature(screens) == m_builtFor) {
        log::notice("screen parameters changed, same displays: alarm window kept");
        return;
    }
    log::notice("displays changed: alarm window rebuilt");
    // A ring shown while no display was listed is kept without windows: it
    // appears when a display comes.
    if (!m_session)
        return;
    teardownWindows(FrontKeeping::keep);
    buildWindows();
    raiseAll();
}

void RingingWindowController::frontTick()
{
    if (!m_keyWindow)
        return;
    std::vector<bool> onScreen;
    for (std::size_t at = 0; at < m_windows.size(); ++at)
        onScreen.push_back(isOnScreen(at));
    const bool anyOnScreen = std::find(onScreen.begin(), onScreen.end(), true) != onScreen.end();
    if (anyOnScreen && !m_anyOnScreen) {
        // Our windows are drawn again (the session unlocked, the displays
        // woke): a display still bare gets its next window without waiting.
        for (std::size_t at = 0; at < m_windows.size(); ++at)
            if (!onScreen[at])
                m_placements[at].retries = 0;
    }
    m_anyOnScreen = anyOnScreen;
    for (std::size_t at = 0; at < m_windows.size(); ++at)
        keepWindowShown(at, onScreen[at]);
    tellWindowsUp();
    if (isRingWindow(QApplication::activeWindow())) {
        // Whichever ring window has the keyboard passes its keys on.
        m_askedForFocus = false;
    } else {
        for (RingingWindow* window : m_windows)
            window->raise();
        // Asked once for each loss: a desktop that refused (Wayland refuses a
        // request without fresh input) refuses a repeat every second as well.
        if (!m_askedForFocus) {
            m_askedForFocus = true;
            m_keyWindow->raise();
            m_keyWindow->activateWindow();
        }
    }
    // A hold refused (another program held the keyboard), given up while the
    // program did not answer, or lost without a word while the window was
    // minimized is taken again.
    if (m_keyWindow->hasPainted())
        holdKeyboard();
}

bool RingingWindowController::isOnScreen(std::size_t at) const
{
    const RingingWindow* window = m_windows[at];
    const QWindow* handle = window->windowHandle();
    return window->hasPainted() && handle && handle->isExposed() && window->isVisible() && !window->isMinimized()
           && window->isFullScreen() && window->screen() == m_placements[at].screen;
}

// Qt still takes a window for shown when its native window was destroyed or
// unmapped from outside (X11), or when the compositor stopped drawing it
// (Wayland: a scratchpad, another workspace, a locked session): it is only no
// longer exposed, and only a new window comes back from that. On Wayland a
// compositor late with a frame makes a window unexposed for a moment too:
// there it takes two ticks. A window minimized, hidden or out of full screen
// is asked back first, and built anew when it is still not exposed at the
// next tick. A window not drawn a second after it was built, or one the
// compositor put on another display (after displays came and went), is built
// anew at once: a new one is placed afresh.
// Each window built in a row for a display that never came on screen waits
// twice as long as the one before it, up to `longestWait` ticks: behind a
// lock screen or on a display switched off nothing is drawn, and windows
// built over and over would only flicker once it is drawn again.
void RingingWindowController::keepWindowShown(std::size_t at, bool onScreen)
{
    RingingWindow* window = m_windows[at];
    Placement& placement = m_placements[at];
    if (onScreen) {
        placement.ticksAway = 0;
        placement.retries = 0;
        return;
    }
    ++placement.ticksAway;
    const QWindow* handle = window->windowHandle();
    const bool exposed = handle && handle->isExposed();
    const bool asAsked = window->isVisible() && !window->isMinimized() && window->isFullScreen();
    // Ticks away before a new window is built; 0: a window drawn where it
    // belongs is only asked back into full screen.
    int patience = 0;
    if (window->screen() != placement.screen || !window->hasPainted())
        patience = 1;
    else if (!exposed)
        patience = asAsked && !exposureLapses() ? 1 : 2;
    const int wait = std::min(patience << std::min(placement.retries, 4), longestWait);
    if (patience > 0 && placement.ticksAway >= wait)
        rebuildWindow(at);
    else
        window->comeBack();
}

bool RingingWindowController::exposureLapses()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void RingingWindowController::rebuildWindow(std::size_t at)
{
    QScreen* screen = m_placements[at].screen;
    if (!screen || !m_screens.list().contains(screen)) {
        // Its display went: the display check builds every window again.
        m_displayCheck.start();
        return;
    }
    RingingWindow* old = m_windows[at];
    const bool wasKey = old == m_keyWindow;
    log::notice("alarm window taken away from outside: built again");
    if (wasKey)
        m_immersion.releaseKeyboard();
    // Made while the old screen still holds the mission, which the new one
    // takes over.
    RingingWindow* fresh = makeWindow(screen, old->acceptsInput());
    m_windows[at] = fresh;
    m_placements[at] = Placement{.screen = screen, .retries = m_placements[at].retries + 1};
    if (wasKey) {
        m_keyWindow = fresh;
        m_askedForFocus = false;
    }
    for (RingingWindow* window : m_windows)
        window->keysGoTo = window == m_keyWindow ? nullptr : m_keyWindow;
    retire(old);
    judgeNewWindowsLater();
    tellWindowsUp();
    raiseAll();
}

void RingingWindowController::judgeNewWindowsLater()
{
    if (m_frontTimer.isActive())
        m_frontTimer.start();
}

void RingingWindowController::tellWindowsUp()
{
    if (!windowsUp)
        return;
    std::vector<QWindow*> handles;
    for (RingingWindow* window : m_windows)
        if (QWindow* handle = window->windowHandle())
            handles.push_back(handle);
    windowsUp(handles);
}

void RingingWindowController::keyWindowPainted(RingingWindow* window)
{
    if (window == m_keyWindow && immersive())
        holdKeyboard();
}

void RingingWindowController::holdKeyboard()
{
    if (QWindow* handle = m_keyWindow ? m_keyWindow->windowHandle() : nullptr)
        m_immersion.holdKeyboard(*handle);
}

bool RingingWindowController::isRingWindow(const QObject* object) const
{
    return std::find(m_windows.begin(), m_windows.end(), object) != m_windows.end();
}

bool RingingWindowController::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::ZOrderChange)
        return false;
    if (!watched->isWidgetType() || !hasWindows())
        return false;
    if (type == QEvent::WindowActivate && isRingWindow(watched))
        m_askedForFocus = false;
    const auto* widget = static_cast<const QWidget*>(watched);
    // Menus and tooltips open above the ring by nature; ordinary windows of
    // ours (the main window, a ring due at launch) go below it.
    const auto kind = widget->windowType();
    if (!widget->isWindow() || (kind != Qt::Window && kind != Qt::Dialog) || isRingWindow(widget))
        return false;
    m_raiseSoon.start();
    return false;
}

} // namespace quellora::ui
