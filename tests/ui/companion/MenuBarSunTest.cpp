/*
 * Checks the menu bar sun for size, solidity, shape and tint by reading pixels back from the
 * images it returns. The first test walks eight stages, three moods and three scales, and also
 * lays the glyphs out on one sheet that goes to the gallery. The others compare whole images for
 * stages outside 0 to 7, or probe a single point.
 */
#include "ui/companion/MenuBarSun.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace quellora::ui {
namespace {

constexpr MenuBarMood moods[] = {MenuBarMood::awake, MenuBarMood::asleep, MenuBarMood::wilted};

// Counts pixels more than half opaque, so faint antialiased edges do not pass for a drawn glyph.
int solidPixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int solid = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            solid += qAlpha(argb.pixel(x, y)) > 127 ? 1 : 0;
    return solid;
}

TEST(MenuBarSun, EveryStageAndMoodAtThreeExactSizes)
{
    // The widest glyph is 22 * 3 = 66 pixels. Drawn 4 pixels into its cell it ends at 70, just
    // where the next cell's glyph begins.
    constexpr int cell = 66;
    QImage sheet(cell * 8, cell * 6, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.fillRect(QRect(0, cell * 3, cell * 8, cell * 3), QColor(0x20, 0x20, 0x28));
    for (int stage = 0; stage < 8; ++stage) {
        const int width = stage == 3 ? 22 : 18;
        for (std::size_t m = 0; m < 3; ++m) {
            for (const int scale : {1, 2, 3}) {
                const QImage image = menuBarSunImage(stage, moods[m], scale, Qt::black);
                EXPECT_EQ(image.size(), QSize(width * scale, 18 * scale)) << stage << " x" << scale;
                EXPECT_EQ(image.devicePixelRatio(), scale);
                EXPECT_GT(solidPixels(image), 20) << stage << " mood " << m << " x" << scale;
            }
            const QIcon icon = menuBarSunIcon(stage, moods[m], Qt::white);
            EXPECT_EQ(icon.availableSizes().size(), 3) << stage;
            const int row = static_cast<int>(m);
            QImage dark = menuBarSunImage(stage, moods[m], 3, Qt::black);
            // With the ratio left at 3 the painter would shrink the 54 pixel glyph to 18 on the
            // sheet.
            dark.setDevicePixelRatio(1);
            painter.drawImage(QPoint(stage * cell + 4, row * cell + 6), dark);
            QImage light = menuBarSunImage(stage, moods[m], 3, Qt::white);
            light.setDevicePixelRatio(1);
            painter.drawImage(QPoint(stage * cell + 4, (row + 3) * cell + 6), light);
        }
    }
    painter.end();
    gallery::keep(sheet, QStringLiteral("companion-tray-glyphs"));
}

TEST(MenuBarSun, RawStageDecidesTheWidthAndClampedStageTheDrawing)
{
    // Whole images are compared, so width and drawing must both match those of the nearest stage
    // in range.
    EXPECT_EQ(menuBarSunImage(-4, MenuBarMood::awake, 2, Qt::black), menuBarSunImage(0, MenuBarMood::awake, 2, Qt::black));
    EXPECT_EQ(menuBarSunImage(11, MenuBarMood::awake, 2, Qt::black), menuBarSunImage(7, MenuBarMood::awake, 2, Qt::black));
}

TEST(MenuBarSun, OrbitStarIsMissingWhenWilted)
{
    // Inside the star's upper point, clear of the ring, in points.
    const QPointF star(11 + 8.112923955798038, 10.2 - 2.408328493952224 - 1.2);
    const auto alphaAtStar = [&](MenuBarMood mood) {
        // At scale 3 the point (19.11, 6.59) falls on pixel (57, 19) of the 66 by 54 image.
        const QImage image = menuBarSunImage(3, mood, 3, Qt::black).convertToFormat(QImage::Format_ARGB32);
        return qAlpha(image.pixel(static_cast<int>(star.x() * 3), static_cast<int>(star.y() * 3)));
    };
    EXPECT_GT(alphaAtStar(MenuBarMood::awake), 200);
    EXPECT_LT(alphaAtStar(MenuBarMood::wilted), 60);
}

TEST(MenuBarSun, TakesTheTintItIsGiven)
{
    const QImage image = menuBarSunImage(4, MenuBarMood::awake, 2, QColor(10, 200, 30)).convertToFormat(QImage::Format_ARGB32);
    // The body beside the face, in the tint.
    const QRgb centre = image.pixel(12, 18);
    EXPECT_EQ(qAlpha(centre), 255);
    // One level of tolerance allows for rounding in painting and conversion.
    EXPECT_NEAR(qRed(centre), 10, 1);
    EXPECT_NEAR(qGreen(centre), 200, 1);
    EXPECT_NEAR(qBlue(centre), 30, 1);
}

} // namespace
} // namespace quellora::ui
