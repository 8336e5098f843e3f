#include "ui/ringing/RingingWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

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
        return true;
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
