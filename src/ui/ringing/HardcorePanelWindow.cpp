/*
 * Runs a frameless tool window that can be dragged from anywhere and that resists closing,
 * minimizing and outside hiding while staysOpen is set. A drag is offered to the window system
 * first; m_dragOffset holds a value only when that offer is declined, and the move and release
 * handlers act on nothing else. Minimizing and outside hiding both lead, through a zero timer, to
 * comeBack.
 */
#include "ui/ringing/HardcorePanelWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace quellora::ui {

HardcorePanelWindow::HardcorePanelWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void HardcorePanelWindow::showEvent(QShowEvent* event)
{
    // The base call comes first, and showing again does not double the filter: Qt keeps a single
    // entry per filter object.
    QWidget::showEvent(event);
    // Its exposures are told to its native window only.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

bool HardcorePanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        m_wasExposed = true;
    return QWidget::eventFilter(watched, event);
}

void HardcorePanelWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Keeps the pointer's distance from the window's corner: a press at (130, 90) on a window at
    // (100, 50) stores (30, 40), which each move subtracts again.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void HardcorePanelWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragOffset) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    move(event->globalPosition().toPoint() - *m_dragOffset);
}

void HardcorePanelWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragOffset) {
        m_dragOffset.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HardcorePanelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (onMoved)
        onMoved();
}

void HardcorePanelWindow::closeEvent(QCloseEvent* event)
{
    if (staysOpen)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void HardcorePanelWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Unmapped by the window manager, not by us: the check still runs.
    if (staysOpen && event->spontaneous())
        QTimer::singleShot(0, this, &HardcorePanelWindow::comeBack);
}

void HardcorePanelWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Restoring waits for the next turn of the event loop, so the state is not changed again while
    // this change is still being delivered.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && staysOpen)
        QTimer::singleShot(0, this, &HardcorePanelWindow::comeBack);
}

void HardcorePanelWindow::comeBack()
{
    // staysOpen may have been cleared between the queued call and now; the window must then stay
    // away.
    if (!staysOpen)
        return;
    // Clears the minimized bit alone, so a maximized state, for instance, survives.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
}

} // namespace quellora::ui
