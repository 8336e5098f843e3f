#include "ui/shell/MainWindow.h"

#include "ui/design/Dov.h"
#include "ui/shell/RootView.h"
#include "ui/shell/WindowManager.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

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

void MainWindow::placeOnScreen()
{
    // The content is 1080 x 700; a menu bar inside the window adds its height.
    resize(contentSize.width(),
           contentSize.height()
               + (menuWidget() && menuWidget()->isVisibleTo(this) ? menuWidget()->sizeHint().height() : 0));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    const QByteArray saved = m_memory.value(QString::fromLatin1(frameKey)).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
    m_placed = true;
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
    scheduleSave();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    scheduleSave();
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
