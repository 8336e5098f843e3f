#include "ui/design/ImageBands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace quellora::ui {
namespace {

// A translucent picture with no two rows alike, so a band placed one row off
// shows.
QImage patterned(QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const int alpha = (x * 7 + y * 13) % 256;
            image.setPixel(x, y, qPremultiply(qRgba((x * 3) % 256, (y * 5) % 256, (x + y) % 256, alpha)));
        }
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage backdrop(QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 90, 160));
    image.setDevicePixelRatio(ratio);
    return image;
}

struct Case {
    const char* name;
    qreal ratio;
    QPointF origin;
    QPointF translation;
    QRegion area;
};

// The bands place exactly the pixels one copy clipped to the same area
// would: on whole pixels, at a pixel ratio of 2, on a translated painter,
// and through the whole-image path where bands could not line up.
TEST(ImageBands, PlaceTheSamePixelsAsOneClippedCopy)
{
    QRegion strips = QRegion(0, 0, 300, 40) + QRegion(20, 60, 90, 230) + QRegion(150, 100, 30, 30);
    const Case cases[] = {
        {"a whole tall picture", 1, {0, 0}, {0, 0}, QRegion(0, 0, 320, 300)},
        {"strips of it", 1, {0, 0}, {0, 0}, strips},
        {"moved by whole points", 1, {7, 11}, {0, 0}, strips},
        {"at a pixel ratio of 2", 2, {3, 5}, {0, 0}, strips},
        {"on a translated painter", 1, {0, 0}, {12, 4}, strips},
        {"between pixels: placed whole", 1, {0.5, 0.25}, {0, 0}, strips},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = patterned(QSize(240, 260) * c.ratio, c.ratio);
        QImage banded = backdrop(QSize(320, 300) * c.ratio, c.ratio);
        QImage whole = banded.copy();
        {
            QPainter painter(&banded);
            painter.setClipRegion(c.area);
            painter.translate(c.translation);
            drawImageInBands(painter, c.origin, image, c.area.translated(-c.translation.toPoint()));
        }
        {
            QPainter painter(&whole);
            painter.setClipRegion(c.area);
            painter.translate(c.translation);
            painter.drawImage(c.origin, image);
        }
        EXPECT_EQ(banded, whole);
    }
}

} // namespace
} // namespace quellora::ui
