/*
 * Reads the displays through replaceable functions, picks the one to interact on, and turns a
 * display list into text that can be compared to notice a change.
 */
#include "ui/ringing/RingScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace quellora::ui {

RingScreens RingScreens::system()
{
    return RingScreens{
        .list = [] { return QGuiApplication::screens(); },
        .primary = [] { return QGuiApplication::primaryScreen(); },
        .cursor = [] { return QCursor::pos(); },
    };
}

QScreen* interactiveScreen(const RingScreens& screens)
{
    const QList<QScreen*> list = screens.list();
    if (list.isEmpty())
        return nullptr;
    const QPoint mouse = screens.cursor();
    // The first match in list order wins when displays overlap, as mirrored ones do.
    for (QScreen* screen : list)
        if (screen->geometry().contains(mouse))
            return screen;
    // The primary counts only if it is also in the list, so the result is null or one of the
    // listed displays.
    if (QScreen* primary = screens.primary(); primary && list.contains(primary))
        return primary;
    return list.front();
}

QString displaySignature(const QList<QScreen*>& screens)
{
    QStringList entries;
    for (const QScreen* screen : screens) {
        const QRect frame = screen->geometry();
        // A display named DP-1 at the origin reads "DP-1:{{0, 0}, {1920, 1080}}".
        entries.append(QStringLiteral("%1:{{%2, %3}, {%4, %5}}")
                           .arg(screen->name())
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height()));
    }
    return entries.join(QLatin1Char('|'));
}

} // namespace quellora::ui
