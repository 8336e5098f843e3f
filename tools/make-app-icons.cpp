// Writes the application icon as PNG files for the hicolor icon theme:
// <folder>/<size>x<size>/apps/com.dovrel.app.png. Run by the build on the
// offscreen platform, so the menu shows the same companion as the window.
#include "ui/shell/StatusGlyph.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-app-icons <folder>\n";
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QGuiApplication application(argc, argv);
    const QIcon icon = quellora::ui::applicationIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        // A smaller pixmap means the icon had no way to reach this size:
        // the theme would show a blurred or clipped icon there.
        if (pixmap.size() != QSize(size, size) || !QDir().mkpath(sizeFolder)
            || !pixmap.save(sizeFolder + QStringLiteral("/com.dovrel.app.png"), "PNG")) {
            std::cerr << "make-app-icons: cannot write the " << size << " px icon into " << argv[1] << '\n';
            return 1;
        }
    }
    return 0;
}
