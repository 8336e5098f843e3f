#include "ui/ringing/HardcoreCheckPanel.h"

#include "core/engine/RingingSession.h"
#include "core/ports/OtherWindowList.h"
#include "core/ringing/HardcorePlacement.h"
#include "ui/ringing/HardcoreHud.h"
#include "ui/ringing/HardcorePanelWindow.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "ui/shell/ScreenWait.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace quellora::ui {

namespace {

using HardcorePlacement::Rect;

constexpr Millis fadeFrame{16};

Rect rectOf(const QRect& rect)
{
    return Rect{static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
                static_cast<double>(rect.height())};
}

// A Wayland compositor places its clients' windows itself and tells them
// nothing of where they are; it leaves a window unexposed whenever it draws
// nothing of it for a while (a frame late, behind its lock screen), where an
// X server does only while the window is unmapped.
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Light text on a dark window is the desktop's dark appearance.
bool desktopIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

} // namespace

HardcoreCheckPanel::HardcoreCheckPanel(Services services) : m_services(services) {}

HardcoreCheckPanel::~HardcoreCheckPanel()
{
    dismiss();
}

QWidget* HardcoreCheckPanel::window() const
{
    return m_window;
}

HardcoreHud* HardcoreCheckPanel::hud() const
{
    return m_window ? m_hud : nullptr;
}

void HardcoreCheckPanel::show(std::shared_ptr<const RingingSession> session)
{
    if (m_window && session && session == m_session) {
        m_window->raise();
        return;
    }
    dismiss();
    if (!session)
        return;
    if (QGuiApplication::screens().isEmpty()) {
        // No window can be made without a screen: the check shows on the
        // first one that comes, if it still runs then.
        m_waitingForScreen = std::move(session);
        whenScreenAvailable(&m_screenWatch, [this] {
            if (auto waiting = std::exchange(m_waitingForScreen, nullptr))
                show(std::move(waiting));
        });
        return;
    }
    HardcorePanelWindow* window = makeWindow();
    m_hud = new HardcoreHud(session, m_services.sounds, m_services.clock, m_services.timers, window);
    m_hud->setDark(m_dark.value_or(desktopIsDark()));
    window->layout()->addWidget(m_hud);
    place(*window);
    window->show();
    window->raise();
    m_window = window;
    m_session = std::move(session);
    watchMoves(*window);
    m_keep = m_services.timers.repeating(keepInterval, [this] { keepShown(); });
}

HardcorePanelWindow* HardcoreCheckPanel::makeWindow()
{
    auto* window = new HardcorePanelWindow();
    // Equal least and largest sizes are what tiling compositors (sway, i3)
    // float a window for, rather than make it a tile beside the others.
    window->setFixedSize(HardcoreHud::width, HardcoreHud::height);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_services.keepOnEveryDesktop) {
        window->winId();
        m_services.keepOnEveryDesktop(*window);
    }
    window->staysOpen = true;
    return window;
}

// Observed only once the window is placed, so the placement itself is never stored.
void HardcoreCheckPanel::watchMoves(HardcorePanelWindow& window)
{
    window.onMoved = [this, &window] {
        if (m_window == &window)
            remember(window);
    };
}

// Qt still takes a window for shown when another client destroyed or
// unmapped its native window: it is only no longer exposed, and only a new
// window comes back from that. One minimized or hidden comes back by itself;
// one the window system never showed is left to it.
void HardcoreCheckPanel::keepShown()
{
    // A finishing panel fades out anyway.
    if (!m_window || onWayland() || m_finish.armed() || m_fade.armed())
        return;
    const QWindow* handle = m_window->windowHandle();
    if (m_window->wasExposed() && handle && !handle->isExposed() && m_window->isVisible() && !m_window->isMinimized())
        rebuildWindow();
}

void HardcoreCheckPanel::rebuildWindow()
{
    HardcorePanelWindow* old = m_window;
    HardcorePanelWindow* fresh = makeWindow();
    // The HUD moves over: the orb and its sounds go on where they were.
    fresh->layout()->addWidget(m_hud);
    m_hud->show();
    fresh->setScreen(old->screen());
    fresh->move(old->pos());
    old->onMoved = nullptr;
    old->staysOpen = false;
    old->hide();
    old->deleteLater();
    fresh->show();
    fresh->raise();
    m_window = fresh;
    watchMoves(*fresh);
}

void HardcoreCheckPanel::finish()
{
    if (!m_window || !m_session)
        return;
    QPointer<HardcorePanelWindow> finishing = m_window;
    m_finish = m_services.timers.once(finishHold, [this, finishing] {
        if (!finishing || m_window != finishing)
            return;
        m_fadeStart = m_services.clock.now();
        m_fade = m_services.timers.repeating(fadeFrame, [this] { fadeStep(); });
    });
}

void HardcoreCheckPanel::fadeStep()
{
    if (!m_window) {
        m_fade.reset();
        return;
    }
    const double faded = std::chrono::duration<double>(m_services.clock.now() - m_fadeStart)
        / std::chrono::duration<double>(fadeTime);
    if (faded >= 1) {
        dismiss();
        return;
    }
    m_window->setWindowOpacity(1 - faded);
}

void HardcoreCheckPanel::dismiss()
{
    m_waitingForScreen.reset();
    m_finish.reset();
    m_fade.reset();
    m_keep.reset();
    if (m_window) {
        m_window->onMoved = nullptr;
        m_window->staysOpen = false;
        if (m_hud)
            m_hud->stopObserving();
        m_window->hide();
        // Later: dismiss may run inside one of the window's own events.
        m_window->deleteLater();
    }
    m_window = nullptr;
    m_hud = nullptr;
    m_session.reset();
    m_placedAt.reset();
}

std::optional<QRectF> HardcoreCheckPanel::frameForCapture() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!m_window || !primary)
        return std::nullopt;
    return QRectF(m_window->geometry()).translated(-QPointF(primary->geometry().topLeft()));
}

QScreen* HardcoreCheckPanel::displayForPlacement() const
{
    if (m_screen)
        return m_screen;
    // The display the user works on: the one with the focused window (never
    // a panel, which some platforms focus despite its asking not to be).
    if (const QWindow* focused = QGuiApplication::focusWindow();
        focused && focused->screen() && !focused->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return focused->screen();
    return QGuiApplication::primaryScreen();
}

double HardcoreCheckPanel::bottomBarHeight(const QScreen& screen) const
{
    if (QGuiApplication::screens().isEmpty())
        return 0;
    return HardcorePlacement::bottomBarHeight(rectOf(screen.geometry()), m_services.otherWindows.windows(),
                                              m_services.processId);
}

void HardcoreCheckPanel::place(HardcorePanelWindow& window)
{
    QScreen* screen = displayForPlacement();
    if (!screen)
        return;
    window.setScreen(screen);
    const auto topLeft = HardcorePlacement::place(rectOf(screen->geometry()), rectOf(screen->availableGeometry()),
                                                  bottomBarHeight(*screen), m_services.memory.read());
    m_placedAt = QPoint(qRound(topLeft.x), qRound(topLeft.y));
    window.move(*m_placedAt);
}

void HardcoreCheckPanel::remember(HardcorePanelWindow& window)
{
    // The window system reports the placement back some time after it was
    // made; only a move elsewhere is the user's.
    if (onWayland() || (m_placedAt && window.pos() == *m_placedAt))
        return;
    m_placedAt.reset();
    // Where the window is now: the window system tells its own screen change later.
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (const auto fractions = HardcorePlacement::fractionsOf(rectOf(window.geometry()),
                                                              rectOf(screen->availableGeometry())))
        m_services.memory.write(*fractions);
}

} // namespace quellora::ui
