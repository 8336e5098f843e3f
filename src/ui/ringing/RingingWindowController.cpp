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
    for (RingingWindow* window : m_windows) {
        window->onEscape = nullptr;
        window->onFirstPaint = nullptr;
        window->staysOpen = false;
        window->keysGoTo = nullptr;
        window->hide();
        // Escape may have led here from inside the window's own handler.
        window->deleteLater();
    }
    m_windows.clear();
    m_keyWindow = nullptr;
}

void RingingWindowController::buildWindows()
{
    if (!m_session)
        return;
    QScreen* target = interactiveScreen();
    for (QScreen* screen : m_screens.list()) {
        const bool interactive = screen == target;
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
        if (interactive) {
            m_keyWindow = window;
            window->onFirstPaint = [this, window] { keyWindowPainted(window); };
        }
        // Without a window manager full screen alone leaves a small window at
        // the origin of the first display: the rectangle is set explicitly.
        // Full screen as a state, not showFullScreen(), which would also make
        // each display's window active in turn.
        window->setScreen(screen);
        window->setGeometry(screen->geometry());
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        window->show();
        m_windows.push_back(window);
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
    m_builtFor = displays();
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
    if (displays() == m_builtFor) {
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
    // A window the compositor closed, minimized or unmapped anyway.
    for (RingingWindow* window : m_windows)
        if (!window->isVisible() || window->isMinimized())
            window->comeBack();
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
    // A hold refused (another program held the keyboard) or given up while
    // the program did not answer is taken again.
    if (m_keyWindow->hasPainted() && !m_immersion.holdsKeyboard())
        holdKeyboard();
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
