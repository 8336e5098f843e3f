// The floor the idle figures are read against (scripts/bench-idle.sh): a bare
// Qt Widgets program with a tray icon and an empty window, nothing else. It
// marks its first paint the way the alarm clock does (QUELLORA_STARTUP_MARK)
// and hides its window on Ctrl+W, as the clock does.
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWidget>

#include <chrono>

namespace {

class Window final : public QWidget {
public:
    Window()
    {
        resize(1000, 700);
        auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
        connect(hide, &QShortcut::activated, this, &QWidget::hide);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_marked)
            return;
        m_marked = true;
        const QString path = qEnvironmentVariable("QUELLORA_STARTUP_MARK");
        if (path.isEmpty())
            return;
        const auto now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(static_cast<qlonglong>(now.count())) + '\n');
    }

private:
    bool m_marked = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap icon(22, 22);
    icon.fill(QColor(255, 200, 80));
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();
    Window window;
    window.show();
    return QApplication::exec();
}
