#include "ui/companion/SleepLetters.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/KeptText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quellora::ui {
namespace {

const QColor nightSky(12, 10, 36);

QImage night(qreal ratio)
{
    QImage image(static_cast<int>(120 * ratio), static_cast<int>(120 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(nightSky);
    return image;
}

// The letter as text, as a sleeping companion's letters were drawn: the
// font, a pen of white at the letter's strength, centred where it is.
void drawAsText(QPainter& painter, const SleepLetter& letter)
{
    painter.setFont(roundedFont(letter.pixelSize, QFont::Bold));
    painter.setPen(whiteAt(letter.opacity));
    drawKeptCentredText(painter, QRectF(letter.centre, QSizeF(0, 0)), QStringLiteral("z"));
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(SleepLetters, APlacedPictureShowsTheLetterDrawnAsTextAtTheNearestQuarterPixel)
{
    // Through a painter moved by a fraction of a pixel, as a companion's
    // canvas may be.
    const QPointF shift(3.3, 7);
    for (const qreal ratio : {1.0, 2.0})
        for (const int size : {22, 31})
            for (const double opacity : {0.78, 0.45})
                for (const double fraction : {0.0, 0.3, 0.5, 0.8}) {
                    SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", size " << size << ", strength "
                                                      << opacity << ", centre at +" << fraction);
                    const QPointF centre(50 + fraction, 50 + fraction / 2);
                    QImage placed = night(ratio);
                    {
                        QPainter painter(&placed);
                        painter.translate(shift);
                        paintSleepLetter(painter, {centre, size, opacity});
                    }
                    // The centre the picture stands for, in device pixels.
                    const auto quarter = [ratio](double logical) {
                        return std::round(logical * ratio * 4) / 4 / ratio;
                    };
                    const QPointF nearest(quarter(centre.x() + shift.x()), quarter(centre.y() + shift.y()));
                    QImage text = night(ratio);
                    {
                        QPainter painter(&text);
                        drawAsText(painter, {nearest, size, opacity});
                    }
                    // Text is blended through its gamma, a picture straight:
                    // over the dark sky they part by a few levels on the edges.
                    EXPECT_LE(largestDifference(placed, text), 20);
                    EXPECT_NE(placed, night(ratio));
                }
}

TEST(SleepLetters, AScaledPainterDrawsTheLetterAsText)
{
    const SleepLetter letter{QPointF(20.4, 25.1), 24, 0.6};
    QImage placed = night(1);
    QImage text = night(1);
    for (QImage* image : {&placed, &text}) {
        QPainter painter(image);
        painter.scale(2, 2);
        if (image == &placed)
            paintSleepLetter(painter, letter);
        else
            drawAsText(painter, letter);
    }
    EXPECT_EQ(placed, text);
    EXPECT_NE(placed, night(1));
}

TEST(SleepLetters, ALetterWithoutStrengthPaintsNothing)
{
    QImage placed = night(1);
    QPainter painter(&placed);
    paintSleepLetter(painter, {QPointF(60, 60), 30, 0});
    painter.end();
    EXPECT_EQ(placed, night(1));
}

} // namespace
} // namespace quellora::ui
