#include "ui/design/Blur.h"
#include "../ImageDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace quellora::ui {
namespace {

// The blur as first written: every pixel clamps its neighbours and divides,
// and columns are walked one at a time. The fast passes must give exactly
// these pixels.
void referenceBoxPass(QRgb* line, int count, int stride, int radius)
{
    if (radius <= 0 || count <= 1)
        return;
    std::vector<QRgb> copy(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        copy[static_cast<std::size_t>(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    auto at = [&](int i) { return copy[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    for (int i = 0; i < count; ++i) {
        int a = 0, r = 0, g = 0, b = 0;
        for (int j = i - radius; j <= i + radius; ++j) {
            a += qAlpha(at(j));
            r += qRed(at(j));
            g += qGreen(at(j));
            b += qBlue(at(j));
        }
        line[i * stride] = qRgba(r / window, g / window, b / window, a / window);
    }
}

QImage referenceBlurred(const QImage& source, qreal sigma)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0.3)
        return image;
    const qreal factor = sigma > 6 ? 3 / sigma : 1.0;
    QImage work = factor < 1.0 ? image.scaled(std::max(1, static_cast<int>(std::ceil(image.width() * factor))),
                                              std::max(1, static_cast<int>(std::ceil(image.height() * factor))),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               : image;
    const qreal s = sigma * factor;
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * s * s + 1) - 1) / 2)));
    auto* bits = reinterpret_cast<QRgb*>(work.bits());
    const int stride = static_cast<int>(work.bytesPerLine() / 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < work.height(); ++y)
            referenceBoxPass(bits + y * stride, work.width(), 1, radius);
        for (int x = 0; x < work.width(); ++x)
            referenceBoxPass(bits + x, work.height(), stride, radius);
    }
    if (factor < 1.0)
        work = work.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return work;
}

// Premultiplied noise with opaque and clear stretches, so sums reach both
// ends of their range.
QImage noise(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = (x / 5 + y / 3) % 3 == 0 ? 255 : (x / 5 + y / 3) % 3 == 1 ? 0 : byte(random);
            image.setPixel(x, y, qPremultiply(qRgba(byte(random), byte(random), byte(random), alpha)));
        }
    return image;
}

TEST(Blur, GivesExactlyThePixelsOfTheStraightforwardBoxPasses)
{
    struct Case {
        QSize size;
        qreal sigma;
    };
    // Single rows and columns, sizes smaller than the box, every radius the
    // blur uses on its own, and blurs that work on a smaller copy.
    const Case cases[] = {
        {{1, 1}, 2},   {{1, 40}, 2.5},  {{40, 1}, 4},  {{3, 2}, 6},    {{17, 9}, 0.8},   {{64, 48}, 1.5},
        {{64, 48}, 3}, {{64, 48}, 4.5}, {{64, 48}, 6}, {{90, 70}, 11}, {{211, 106}, 20}, {{5, 300}, 40},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const QImage source = noise(c.size, seed++);
        EXPECT_EQ(blurred(source, c.sigma), referenceBlurred(source, c.sigma))
            << c.size.width() << "x" << c.size.height() << " sigma " << c.sigma;
    }
}

// A one-coloured picture blurred through its coverage alone is the picture
// blurred whole, but for rounding: each of the six passes rounds down, and
// the whole picture's channels do so at their own, lower levels. The soft
// shadows are made this way.
TEST(Blur, ACoverageBlurredInColourIsThePictureInThatColourBlurred)
{
    struct Case {
        QSize size;
        qreal sigma;
        QColor colour;
    };
    const Case cases[] = {
        {{64, 48}, 3.5, QColor(0, 0, 0, 56)},        {{90, 70}, 1.2, QColor(255, 120, 90, 115)},
        {{211, 106}, 15, QColor(255, 120, 90, 102)}, {{1, 40}, 2.5, QColor(20, 200, 240)},
        {{5, 300}, 40, QColor(0, 0, 0, 107)},        {{17, 9}, 0.2, QColor(90, 10, 200, 200)},
    };
    unsigned seed = 40;
    for (const Case& c : cases) {
        const QImage coverage = noise(c.size, seed++);
        QImage tinted = coverage;
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), c.colour);
        }
        const QImage whole = blurred(tinted, c.sigma);
        const QImage throughCoverage = blurredInColour(coverage, c.colour, c.sigma);
        ASSERT_EQ(throughCoverage.size(), whole.size());
        ASSERT_EQ(throughCoverage.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(worstDifference(whole, throughCoverage), 3)
            << c.size.width() << "x" << c.size.height() << " sigma " << c.sigma;
    }
}

QPainterPath roundedBox(QRectF rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, 12, 12);
    return path;
}

struct ShadowCall {
    const char* name;
    QPainterPath shape;
    QColor colour;
    qreal blurRadius;
    QPointF offset;
    qreal ratio; // the device's pixels per point
    qreal zoom;  // the painter's own scale
};

QImage painted(const ShadowCall& call, const std::function<void(QPainter&)>& paint)
{
    QImage image((QSizeF(320, 200) * call.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(call.ratio);
    image.fill(QColor(30, 60, 90));
    QPainter painter(&image);
    painter.scale(call.zoom, call.zoom);
    paint(painter);
    return image;
}

// One kept shadow through a series of paints, each compared with a shadow
// blurred afresh: the kept picture serves the same form wherever it sits,
// and anything that changes the picture makes it again.
TEST(KeptShadow, PaintsWhatAFreshShadowPaintsThroughEveryChange)
{
    const QPainterPath box = roundedBox(QRectF(60, 50, 160, 60));
    const QPainterPath wide = roundedBox(QRectF(60, 50, 190, 60));
    const QColor dark(0, 0, 0, 107);
    const QColor coral(255, 120, 90, 115);
    // Each call changes one thing from the one before.
    const ShadowCall calls[] = {
        {"first", box, dark, 22, {0, 10}, 1, 1},
        {"again", box, dark, 22, {0, 10}, 1, 1},
        {"moved", box.translated(15, -20), dark, 22, {0, 10}, 1, 1},
        {"other offset", box, dark, 22, {4, 0}, 1, 1},
        {"other colour", box, coral, 22, {4, 0}, 1, 1},
        {"other blur", box, coral, 21.6, {4, 0}, 1, 1}, // the same margin around the box
        {"wider", wide, coral, 21.6, {4, 0}, 1, 1},
        {"denser screen", wide, coral, 21.6, {4, 0}, 2, 1},
        {"scaled painter", wide, coral, 21.6, {4, 0}, 1, 1.5},
        {"back", box, dark, 22, {0, 10}, 1, 1},
    };
    KeptShadow kept;
    for (const ShadowCall& call : calls) {
        const QImage fresh =
            painted(call, [&](QPainter& p) { paintShadow(p, call.shape, call.colour, call.blurRadius, call.offset); });
        const QImage fromKept =
            painted(call, [&](QPainter& p) { kept.paint(p, call.shape, call.colour, call.blurRadius, call.offset); });
        EXPECT_EQ(fromKept, fresh) << call.name;
    }
    EXPECT_TRUE(kept.isKept());
    kept.clear();
    EXPECT_FALSE(kept.isKept());
}

} // namespace
} // namespace quellora::ui
