/*
 * Draws an image clipped by hand to the rectangles of a region, each cut into bands of at most 95
 * rows. The bands need image pixels and device pixels to match one to one, so that is checked
 * first and the whole image is drawn when it fails.
 */
#include "ui/design/ImageBands.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// The raster engine shares a fill out once it spans 96 rows or more.
constexpr int rowsPerBand = 95;

} // namespace

void drawImageInBands(QPainter& painter, QPointF origin, const QImage& image, const QRegion& area)
{
    if (image.isNull() || area.isEmpty())
        return;
    const qreal ratio = image.devicePixelRatio();
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF pixelOrigin = origin * ratio;
    // At ratio 2 an origin of 10.5 is pixel 21 and passes, while 10.25 is pixel 20.5 and does not.
    const bool wholePixels = pixelOrigin == QPointF(std::round(pixelOrigin.x()), std::round(pixelOrigin.y()));
    if (painter.transform().type() > QTransform::TxTranslate || ratio != deviceRatio || !wholePixels) {
        painter.drawImage(origin, image);
        return;
    }
    const QRect picture(QPoint(0, 0), image.size());
    for (const QRect& part : area) {
        // The part in the image's pixels.
        const QRect pixels = QRectF(QPointF(part.topLeft()) * ratio - pixelOrigin, QSizeF(part.size()) * ratio)
                                 .toAlignedRect()
                                 .intersected(picture);
        // A part 200 rows high from row 0 gives bands at 0, 95 and 190 of 95, 95 and 10 rows.
        // QRect's bottom is the last row inside, hence the + 1 below.
        for (int top = pixels.top(); top <= pixels.bottom(); top += rowsPerBand) {
            const QRectF source(pixels.left(), top, pixels.width(), std::min(rowsPerBand, pixels.bottom() + 1 - top));
            painter.drawImage(QRectF(origin + source.topLeft() / ratio, source.size() / ratio), image, source);
        }
    }
}

} // namespace quellora::ui
