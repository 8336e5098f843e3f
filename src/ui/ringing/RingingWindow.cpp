#include "ui/ringing/RingingWindow.h"

#include "ui/ringing/ScaledWidgetHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace quellora::ui {

namespace {

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride
           || type == QEvent::InputMethod;
}

// The widget of `top` that takes its keys: the one with the focus, else the
// one its focus leads to. A screen given the focus before it was put in its
// window keeps the record of it itself.
QWidget* focusedIn(QWidget* top)
{
    QWidget* widget = top;
    for (int depth = 0; depth < 16; ++depth) {
        if (QWidget* focused = widget->focusWidget(); focused && focused != widget)
            widget = focused;
        else if (widget->focusProxy())
            widget = widget->focusProxy();
        else
            break;
    }
    return widget;
}

// Where a key sent to `window` lands, inside a scaled mission card the
// card's own widget. Sent there directly, it arrives whichever window the
// desktop thinks is active.
QWidget* keyReceiver(QWidget* window)
{
    QWidget* receiver = focusedIn(window);
    while (auto* host = qobject_cast<ScaledWidgetHost*>(receiver)) {
        if (!host->hosted())
            break;
        receiver = focusedIn(host->hosted());
    }
    return receiver;
}

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

RingingWindow::RingingWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Keys and clicks are judged before any widget of this window sees them,
    // whichever child has the focus or lies under the mouse.
    qApp->installEventFilter(this);
}

RingingWindow::~RingingWindow()
{
    qApp->removeEventFilter(this);
}

void RingingWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    setFocusProxy(nullptr);
    delete m_content;
    m_content = content;
    if (m_content) {
        layout()->addWidget(m_content);
        // The focus the window gets when it comes forward goes to the screen.
        setFocusProxy(m_content);
    }
}

void RingingWindow::setAcceptsInput(bool accepts)
{
    m_acceptsInput = accepts;
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
}

bool RingingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    if (event->type() == QEvent::Paint && !m_painted) {
        notePainted();
        return false;
    }
    if (!isInputEvent(event->type()))
        return false;
    if (!m_acceptsInput)
        return isKeyEvent(event->type()) ? forwardKey(event) : true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        handleEscape();
        return true;
    }
    return false;
}

void RingingWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void RingingWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void RingingWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isFullScreen())
        update();
    if (event->type() == QEvent::WindowStateChange && isMinimized() && staysOpen)
        QTimer::singleShot(0, this, &RingingWindow::comeBack);
}

void RingingWindow::closeEvent(QCloseEvent* event)
{
    if (!staysOpen) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // Closing a show the user may leave (the editor's preview) leaves it.
    QTimer::singleShot(0, this, [this] { handleEscape(); });
}

void RingingWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Unmapped by the window manager, not by us: the ring is still up.
    if (staysOpen && event->spontaneous())
        QTimer::singleShot(0, this, &RingingWindow::comeBack);
}

void RingingWindow::comeBack()
{
    if (!staysOpen)
        return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    if (!isVisible())
        show();
    raise();
}

bool RingingWindow::forwardKey(QEvent* event)
{
    QWidget* target = keysGoTo ? keysGoTo->window() : nullptr;
    if (!target || target == this)
        return true;
    // A shortcut check is answered here: the key itself follows.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(keyReceiver(target), copy.get());
    return true;
}

void RingingWindow::handleEscape()
{
    if (allowEscape && onEscape)
        onEscape();
}

// The first paint of any widget of the window means the window is mapped;
// the callback waits until that paint has reached the screen.
void RingingWindow::notePainted()
{
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
        if (onFirstPaint)
            onFirstPaint();
    });
}

} // namespace quellora::ui
