/*
 * Checks the stat marks by painting them on transparent squares and reading back colour and alpha.
 * One test samples the sun for its pale to orange gradient and for clear space at the gradient's
 * ends. The other lays four marks on a sheet for the gallery and measures how far three of them
 * reach sideways.
 */
#include "ui/companion/SunMark.h"
#include "ui/design/Dov.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

namespace quellora::ui {
namespace {

QImage paintMark(StatMark mark, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintStatMark(painter, mark, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(SunMark, PaleOnTopOrangeBelow)
{
    const QImage image = paintMark(StatMark::sun, 200);
    // The crest's tip region and the lowest ray sit inside the gradient span.
    const QColor top = image.pixelColor(103, 50);
    // 100 + 9 + 61.1 = 170.1, so this samples row 170, far below the top sample at row 50.
    const QColor bottom = image.pixelColor(100, static_cast<int>(100 + 0.045 * 200 + 0.235 * 200 * 1.3));
    EXPECT_EQ(top.alpha(), 255);
    EXPECT_EQ(bottom.alpha(), 255);
    EXPECT_GT(top.green(), bottom.green() + 60);
    EXPECT_GT(top.blue(), bottom.blue() + 40);
    // Nothing reaches the gradient's ends.
    EXPECT_EQ(image.pixelColor(100, static_cast<int>(100 - 0.42 * 200)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(100, static_cast<int>(100 + 0.42 * 200) + 1).alpha(), 0);
}

TEST(SunMark, StatMarksInTheirSquares)
{
    constexpr int size = 96;
    QImage sheet(size * 4, size, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DOV::C::bgWindow);
    QPainter painter(&sheet);
    const StatMark marks[] = {StatMark::sun, StatMark::trophy, StatMark::star, StatMark::calendar};
    for (int k = 0; k < 4; ++k) {
        paintStatMark(painter, marks[k], QRectF(k * size, 0, size, size));
        // Measured on a transparent copy, because on the sheet the mark is mixed with the window
        // background.
        const QImage alone = paintMark(marks[k], size);
        // The star and the symbols stay inside their smaller squares.
        const double inset = marks[k] == StatMark::star ? 0.09 : (marks[k] == StatMark::sun ? 0 : 0.13);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (alone.pixelColor(x, y).alpha() > 0 && inset > 0) {
                    // For the star 0.09 * 96 is cut to 8, so x may run from 7 to 88; for 0.13 it
                    // is 12, giving 11 to 84. The assertion ends the test at the first stray
                    // pixel.
                    ASSERT_GE(x, static_cast<int>(inset * size) - 1) << k;
                    ASSERT_LE(x, size - static_cast<int>(inset * size)) << k;
                }
    }
    painter.end();
    gallery::keep(sheet, QStringLiteral("companion-stat-marks"));
    // The view is made without a parent, so this pointer has to delete it.
    std::unique_ptr<QWidget> view(statMarkView(StatMark::trophy, 24));
    EXPECT_EQ(view->size(), QSize(24, 24));
}

} // namespace
} // namespace quellora::ui
