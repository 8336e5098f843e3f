// Entry point of dovrel. The app shell replaces this with the full start-up.
#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Quellora needs a graphical desktop session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quellora"));
    label.show();
    return app.exec();
}
