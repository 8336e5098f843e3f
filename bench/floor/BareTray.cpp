// The floor the idle figures are read against (scripts/bench-idle.sh): a bare
// Qt Widgets program with a tray icon and an empty window, nothing else. It
// hides its window on Ctrl+W, as the clock does; its first paint is seen from
// outside, as the clock's is.
#include <QApplication>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap icon(22, 22);
    icon.fill(QColor(255, 200, 80));
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();
    QWidget window;
    window.resize(1000, 700);
    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
    QObject::connect(hide, &QShortcut::activated, &window, &QWidget::hide);
    window.show();
    return QApplication::exec();
}
