/*
 * Finds the bounds of the painted pixels by scanning each row inwards from both ends and widening
 * the rectangle by what it meets. Rows are read as QRgb, so the image must hold 32 bits a pixel.
 */
#include "ui/design/PaintedPixels.h"

#include <QImage>

#include <algorithm>

namespace quellora::ui {

QRect paintedPixels(const QImage& image)
{
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        // This needs no bounds check: the row has a painted pixel at `first`, where the search
        // stops at the latest.
        while (qAlpha(row[last]) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // A bottom still at -1 means that no row had a painted pixel.
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace quellora::ui
