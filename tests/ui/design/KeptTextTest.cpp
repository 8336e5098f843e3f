#include "ui/design/KeptText.h"
#include "ui/design/Fonts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace quellora::ui {
namespace {

QImage backdrop(qreal ratio)
{
    QImage image(QSize(160, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(30, 50, 110));
    return image;
}

// The kept layout draws every pixel drawText centres in its box: at sizes,
// positions between pixels, pen opacities and pixel ratios an animation
// goes through, and for a font it meets again after others.
TEST(KeptText, DrawsWhatCentredDrawTextDraws)
{
    struct TextCase {
        const char* text;
        double size;
        QRectF box;
        double opacity;
        qreal ratio;
    };
    const TextCase cases[] = {
        {"z", 22, QRectF(10.3, 7.7, 88, 88), 0.6, 1},         {"z", 30.4, QRectF(3.125, 2.9, 121.6, 100.2), 0.05, 1},
        {"z", 22, QRectF(40.55, 11.45, 87.9, 88.1), 0.78, 1}, {"z", 6, QRectF(0.5, 0.5, 24, 24), 1, 1},
        {"z", 23, QRectF(12.33, 9.81, 92, 92), 0.4, 2},       {"Zz", 17, QRectF(20.2, 30.6, 70, 41), 0.9, 1},
        {"z", 22, QRectF(10.8, 7.2, 88, 88), 0.6, 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.size << " px, ratio " << c.ratio);
        QImage drawn = backdrop(c.ratio);
        QImage kept = backdrop(c.ratio);
        for (QImage* image : {&drawn, &kept}) {
            QPainter painter(image);
            painter.setFont(roundedFont(c.size, QFont::Bold));
            painter.setPen(QColor::fromRgbF(1, 1, 1, c.opacity));
            if (image == &drawn)
                painter.drawText(c.box, Qt::AlignCenter, QString::fromLatin1(c.text));
            else
                drawKeptCentredText(painter, c.box, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(kept, drawn);
        EXPECT_NE(drawn, backdrop(c.ratio)) << "the text shows";
    }
}

} // namespace
} // namespace quellora::ui
