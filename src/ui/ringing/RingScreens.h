#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QScreen;

namespace quellora::ui {

// The displays the ring windows cover and where the mouse is. The program
// reads them from the application; tests hand in a chosen list.
struct RingScreens {
    std::function<QList<QScreen*>()> list;
    std::function<QScreen*()> primary;
    std::function<QPoint()> cursor;

    static RingScreens system();
};

// The display the user works on: the one under the mouse, else the primary
// one, else the first; null when there is none.
QScreen* interactiveScreen(const RingScreens& screens);

// One entry per display, in list order, of its name and rectangle: two
// signatures differ when a display came, went, moved or changed its mode.
QString displaySignature(const QList<QScreen*>& screens);

} // namespace quellora::ui
