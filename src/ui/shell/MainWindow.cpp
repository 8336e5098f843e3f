#include "ui/shell/MainWindow.h"

#include "ui/design/Dov.h"
#include "ui/shell/RootView.h"
#include "ui/shell/WindowManager.h"
#include "ui/shell/WindowPlacement.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace quellora::ui {

namespace {

// Moves and resizes come in bursts; the frame is written once they settle.
constexpr int saveDelayMs = 500;

const QColor windowBackground = colorFromUnit(0.055, 0.043, 0.102);

} // namespace

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, windowBackground);
    palette.setColor(QPalette::Base, DOV::C::bgWindow);
    palette.setColor(QPalette::AlternateBase, colorFromHex(0x1A1528));
    palette.setColor(QPalette::Button, colorFromHex(0x1A1528));
    palette.setColor(QPalette::WindowText, DOV::C::fg1);
    palette.setColor(QPalette::Text, DOV::C::fg1);
    palette.setColor(QPalette::ButtonText, DOV::C::fg1);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, DOV::C::fg3);
    palette.setColor(QPalette::Highlight, DOV::C::orange);
    palette.setColor(QPalette::HighlightedText, DOV::C::bgWindow);
    palette.setColor(QPalette::ToolTipBase, colorFromHex(0x1A1528));
    palette.setColor(QPalette::ToolTipText, DOV::C::fg1);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DOV::C::fg3);
    palette.setColor(QPalette::Disabled, QPalette::Text, DOV::C::fg3);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, DOV::C::fg3);
    return palette;
}

MainWindow::MainWindow(RootView* root, WindowManager& registry, QSettings& memory, QWidget* parent)
    : QMainWindow(parent), m_root(root), m_registry(registry), m_memory(memory), m_saveDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quellora"));
    setPalette(darkPalette());
    setAutoFillBackground(true);
    setCentralWidget(m_root);
    m_saveDelay->setSingleShot(true);
    m_saveDelay->setInterval(saveDelayMs);
    connect(m_saveDelay, &QTimer::timeout, this, &MainWindow::saveFrame);
}

MainWindow::~MainWindow() = default;

QRect MainWindow::roomAt(std::optional<QPoint> at) const
{
    if (m_available)
        return m_available(at);
    const QScreen* screen = at ? QGuiApplication::screenAt(*at) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MainWindow::limitMinimumTo(const QRect& room, const QMargins& frame)
{
    // The screens' content asks for room that a small screen may not have:
    // there the window may become as small as the screen.
    const QSize client = room.size().shrunkBy(frame);
    const int menu = menuWidget() && menuWidget()->isVisibleTo(this) ? menuWidget()->sizeHint().height() : 0;
    m_root->setMinimumSize(std::min(RootView::minimumWindowSize.width(), client.width()),
                           std::min(RootView::minimumWindowSize.height(), client.height() - menu));
}

void MainWindow::placeOnScreen()
{
    // The content is 1080 x 700; a menu bar inside the window adds its height.
    const QSize wanted(contentSize.width(),
                       contentSize.height()
                           + (menuWidget() && menuWidget()->isVisibleTo(this) ? menuWidget()->sizeHint().height() : 0));
    const QMargins frame = assumedWindowFrame;
    QRect room = roomAt(std::nullopt);
    QRect client = room.isEmpty() ? QRect(QPoint(), wanted) : centredClient(wanted, frame, room);
    const QByteArray saved = m_memory.value(QString::fromLatin1(frameKey)).toByteArray();
    if (!saved.isEmpty()) {
        if (restoreGeometry(saved)) {
            // A frame saved on a larger screen, or one since taken away.
            room = roomAt(geometry().center());
            client = room.isEmpty() ? geometry() : fitClientInto(geometry(), frame, room);
        }
    }
    if (!room.isEmpty())
        limitMinimumTo(room, frame);
    setGeometry(client);
    m_placed = true;
    m_awaitingFrame = true;
}

void MainWindow::fitOnceFramed()
{
    if (!m_awaitingFrame || !isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    // Not framed yet, or no window manager to frame it: nothing to learn.
    if (frame.isNull())
        return;
    m_awaitingFrame = false;
    const QRect room = roomAt(client.center());
    if (room.isEmpty())
        return;
    limitMinimumTo(room, frame);
    const QRect fitted = fitClientInto(client, frame, room);
    if (fitted != client)
        setGeometry(fitted);
}

void MainWindow::saveFrame()
{
    if (!m_placed)
        return;
    m_saveDelay->stop();
    m_memory.setValue(QString::fromLatin1(frameKey), saveGeometry());
}

void MainWindow::scheduleSave()
{
    if (m_placed && isVisible())
        m_saveDelay->start();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_registry.shouldClose(this)) {
        event->ignore();
        return;
    }
    saveFrame();
    m_registry.windowClosed(this);
    event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitOnceFramed();
    scheduleSave();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitOnceFramed();
    scheduleSave();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    fitOnceFramed();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    if (m_saveDelay->isActive())
        saveFrame();
    QMainWindow::hideEvent(event);
    // Hidden into the tray, perhaps for the rest of the day: the picture of
    // the whole window (a few megabytes shared with the X server) is let go.
    // Shown again, the store is its size once more and everything is painted
    // afresh. A minimized window is not hidden by us and keeps it.
    if (!event->spontaneous())
        if (QBackingStore* store = backingStore())
            store->resize(QSize(1, 1));
}

} // namespace quellora::ui
