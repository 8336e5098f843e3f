#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

class QPainter;

namespace quellora::ui {

// One of a sleeping companion's letters: where it is centred, the pixel
// size of its font and how strongly it shows (0 to 1).
struct SleepLetter {
    QPointF centre;
    int pixelSize = 0;
    double opacity = 0;
};

// The letter in white at full strength as a picture, and where its top left
// goes (device pixels) for a letter centred at `deviceCentre` on a device of
// pixel ratio `ratio`. Pictures are kept for this thread, one for each size
// and quarter of a pixel of the centre: a letter shown at every frame of an
// animation is drawn by the font once, then only placed. Placed with the
// letter's strength as opacity it paints what the letter drawn as text
// paints, within a level or two of a channel on its edges.
struct SleepLetterPicture {
    QImage image;
    QPoint topLeft;
};
SleepLetterPicture sleepLetterPicture(int pixelSize, qreal ratio, QPointF deviceCentre);

// Paints `letter` with `painter`: from its kept picture when the painter
// only moves what it paints, as text when it scales or turns it.
void paintSleepLetter(QPainter& painter, const SleepLetter& letter);

} // namespace quellora::ui
