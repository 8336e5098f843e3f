/*
 * Paints companions into off-screen images and judges the pixels: how much of an area changed, how
 * opaque a chosen point is, or whether two whole images are equal. A test takes a record from
 * companionAt(), alters the fields it is about, and paints it through render() or, for the sheets,
 * with paintDuzav() on a shared painter. No window or event loop takes part, and the time is
 * handed in as a number. The two sheets are also kept for people to look at, so their checks stay
 * coarse.
 */
#include "ui/companion/DuzavPainting.h"
#include "ui/design/Dov.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace quellora::ui {
namespace {

// The time goes to the painting as `t`, apart from the record's own `time`; a test that needs both
// sets both.
QImage render(const Duzav& duzav, int side, double t, QColor background = Qt::transparent)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the comparisons of whole images
    // would depend on chance.
    image.fill(background);
    QPainter painter(&image);
    paintDuzav(painter, duzav, QRectF(0, 0, side, side), t);
    // Ends the painting while the image is still in place, so no painter is active on it when it
    // is handed back.
    painter.end();
    return image;
}

// The stage is stored unchecked, which lets a test ask for stages such as 12 or -2.
Duzav companionAt(int stage)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.fills = true;
    return duzav;
}

// The share of the pixels of `area` that the painting changed from `background`.
double coveredShare(const QImage& image, const QRect& area, const QColor& background)
{
    // A pixel counts when its red, green and blue differences add up to more than 30: 10 in each
    // channel makes exactly 30 and does not count, 11 in each does. Alpha is left out, so the
    // image should have been filled with an opaque background. The area must not be empty, as its
    // size is the divisor.
    int covered = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 30)
                ++covered;
        }
    return double(covered) / (double(area.width()) * area.height());
}

// The share of the pixels of `area` that differ between two cells of a sheet
// (`area` placed at `a`, then at `b`).
double differingShare(const QImage& image, const QRect& a, const QPoint& b)
{
    // Only the corner of the second cell is given; it takes its size from `a`, so that much of the
    // image must lie right of and below `b`. The threshold is the one coveredShare() uses, which
    // keeps faint differences from counting.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = image.pixelColor(a.x() + x, a.y() + y);
            const QColor q = image.pixelColor(b.x() + x, b.y() + y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 30)
                ++differing;
        }
    return double(differing) / (double(a.width()) * a.height());
}

// One look: its heading on the sheet and the change that turns a plain record into it.
struct SheetColumn {
    QString name;
    std::function<void(Duzav&)> apply;
};

// Every stage in the looks the program shows, one column each, saved for the
// eye: the pictures are what these tests are about. Each cell is checked to
// hold a companion, and each look to change the grown one.
TEST(DuzavPainting, ContactSheetOfEveryStageAndMood)
{
    // The order matters: column 0 is the plain look the others are compared with, and the detail
    // cells further down pick their looks by index. A new look goes at the end, or those indices
    // must be changed too.
    const std::vector<SheetColumn> columns = {
        {QStringLiteral("plain"), [](Duzav&) {}},
        {QStringLiteral("wilted"), [](Duzav& d) { d.wilted = true; }},
        {QStringLiteral("silhouette"), [](Duzav& d) { d.silhouette = true; }},
        {QStringLiteral("bare"), [](Duzav& d) { d.bare = true; }},
        {QStringLiteral("daylight"), [](Duzav& d) { d.daylight = true; }},
        {QStringLiteral("asleep"), [](Duzav& d) { d.mood = DuzavMood::asleep; }},
        {QStringLiteral("asleep by day"), [](Duzav& d) { d.mood = DuzavMood::asleep; d.daylight = true; }},
        {QStringLiteral("waking"), [](Duzav& d) { d.mood = DuzavMood::waking; }},
        {QStringLiteral("happy"), [](Duzav& d) { d.mood = DuzavMood::happy; }},
        {QStringLiteral("unimpressed"), [](Duzav& d) { d.mood = DuzavMood::unimpressed; }},
        {QStringLiteral("watching"), [](Duzav& d) {
             // The gaze is a function, not a point, so the record carries something to ask rather
             // than a fixed position.
             d.mood = DuzavMood::watching;
             d.time = 0.5;
             d.gaze = [] { return design::Point{0.6, 0.3}; };
         }},
        {QStringLiteral("proud"), [](Duzav& d) { d.mood = DuzavMood::proud; }},
        {QStringLiteral("sigh"), [](Duzav& d) { d.mood = DuzavMood::sigh; }},
        {QStringLiteral("beat hop t=8.8"), [](Duzav& d) { d.lively = true; d.time = 8.8; }},
    };
    constexpr int cell = 150;
    constexpr int label = 18;
    // With 14 columns of 150 pixels the sheet is 2100 wide; the 18 pixels on top hold the
    // headings, so stage 2 starts at y = 18 + 2 * 150 = 318.
    QImage sheet(cell * static_cast<int>(columns.size()), label + cell * Duzav::stageCount,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DOV::C::bgWindow);
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const int x = static_cast<int>(column) * cell;
        painter.drawText(QRect(x, 0, cell, label), Qt::AlignCenter, columns[column].name);
        for (int stage = 0; stage < Duzav::stageCount; ++stage) {
            // A fresh record for each cell, so that a look leaves nothing behind for the next.
            Duzav duzav = companionAt(stage);
            columns[column].apply(duzav);
            // A look that sets no time is painted at 0; the hop is painted at its own 8.8.
            paintDuzav(painter, duzav, QRectF(x, label + stage * cell, cell, cell), duzav.time.value_or(0));
        }
    }
    painter.end();
    gallery::keep(sheet, QStringLiteral("companion-contact-sheet"));

    // Every cell holds a companion, and every look of the grown one differs
    // from the plain one.
    const auto cellAt = [&](std::size_t column, int stage) {
        return QRect(static_cast<int>(column) * cell, label + stage * cell, cell, cell);
    };
    // Over 5% of a cell's 22,500 pixels, so at least 1,126 must differ from the window's colour.
    for (std::size_t column = 0; column < columns.size(); ++column)
        for (int stage = 0; stage < Duzav::stageCount; ++stage)
            EXPECT_GT(coveredShare(sheet, cellAt(column, stage), DOV::C::bgWindow), 0.05)
                << columns[column].name.toStdString() << ", stage " << stage;
    // A face differs in a few hundred of a cell's 22,500 pixels.
    const int grown = Duzav::stageCount - 1;
    // Starts at 1, since the plain look compared with itself would differ nowhere. The bound of
    // 0.001 asks for at least 23 pixels.
    for (std::size_t column = 1; column < columns.size(); ++column)
        EXPECT_GT(differingShare(sheet, cellAt(0, grown), cellAt(column, grown).topLeft()), 0.001)
            << columns[column].name.toStdString();

    // A few cells large enough to see the faces' details.
    const std::vector<std::pair<int, std::size_t>> details = {{7, 4}, {7, 0}, {3, 10}, {2, 9}, {1, 7}, {0, 1}};
    constexpr int big = 320;
    QImage detail(big * static_cast<int>(details.size()), big, QImage::Format_ARGB32_Premultiplied);
    detail.fill(DOV::C::bgWindow);
    QPainter detailPainter(&detail);
    // Each pair is a stage and an index into `columns`: {3, 10} is stage 3 watching, {0, 1} is
    // stage 0 wilted.
    for (std::size_t k = 0; k < details.size(); ++k) {
        Duzav duzav = companionAt(details[k].first);
        columns[details[k].second].apply(duzav);
        paintDuzav(detailPainter, duzav, QRectF(static_cast<double>(k) * big, 0, big, big), duzav.time.value_or(0));
    }
    detailPainter.end();
    gallery::keep(detail, QStringLiteral("companion-contact-details"));
    for (std::size_t k = 0; k < details.size(); ++k)
        EXPECT_GT(coveredShare(detail, QRect(static_cast<int>(k) * big, 0, big, big), DOV::C::bgWindow), 0.05) << k;
}

// The silhouette is combined with a mood and a time, so anything these add to the drawing has to
// be white as well.
TEST(DuzavPainting, SilhouetteHoldsOnlyWhiteOrClear)
{
    for (int stage = 0; stage < Duzav::stageCount; ++stage) {
        Duzav duzav = companionAt(stage);
        duzav.silhouette = true;
        duzav.mood = DuzavMood::asleep;
        duzav.time = 3.3;
        // With straight alpha a half-clear white reads 255 in each channel, not the 128 it has
        // when premultiplied. The bound of 254 below leaves one step for rounding.
        const QImage image = render(duzav, 120, 3.3).convertToFormat(QImage::Format_ARGB32);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A fully clear pixel carries no colour and would read as black.
                if (qAlpha(pixel) == 0)
                    continue;
                ++covered;
                ASSERT_GE(qRed(pixel), 254) << stage << " at " << x << "," << y;
                ASSERT_GE(qGreen(pixel), 254) << stage;
                ASSERT_GE(qBlue(pixel), 254) << stage;
            }
        }
        // Keeps an empty drawing from passing: more than 500 of the 14,400 pixels must be painted.
        EXPECT_GT(covered, 500) << stage;
    }
}

// The same record is painted three times with only `part` and `bare` changed, and the centre pixel
// tells the layers apart.
TEST(DuzavPainting, LayersSplitTheWholeDrawing)
{
    Duzav duzav = companionAt(7);
    duzav.time = 4.0;
    duzav.part = Duzav::Part::riders;
    const QImage riders = render(duzav, 200, 4.0).convertToFormat(QImage::Format_ARGB32);
    // Only the riders: the body's centre stays clear.
    EXPECT_EQ(qAlpha(riders.pixel(100, 100)), 0);
    // Counts pixels more than half opaque, so that faint edges alone do not pass for riders.
    int riderPixels = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            riderPixels += qAlpha(riders.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(riderPixels, 5);
    // Back with bare: the orbit lines alone, never over the centre.
    duzav.part = Duzav::Part::back;
    duzav.bare = true;
    EXPECT_EQ(qAlpha(render(duzav, 200, 4.0).pixel(100, 100)), 0);
    // `bare` is still set from the step before, and the front must cover the centre fully all the
    // same.
    duzav.part = Duzav::Part::front;
    EXPECT_EQ(qAlpha(render(duzav, 200, 4.0).pixel(100, 100)), 255);
}

TEST(DuzavPainting, OddInputsDrawSafely)
{
    // Out-of-range stages take the nearest row; an empty canvas or a time that
    // is not a number draws nothing harmful.
    EXPECT_EQ(render(companionAt(12), 120, 0), render(companionAt(7), 120, 0));
    Duzav asleep = companionAt(-2);
    asleep.mood = DuzavMood::asleep;
    asleep.animated = true;
    // The record is asleep and animated, so the time that is not a number reaches a moving
    // companion; the painting has to return from it.
    EXPECT_FALSE(render(asleep, 120, std::nan("")).isNull());
    // A real 10 × 10 image, so that the rectangle alone is empty and the painter itself is valid.
    QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    QPainter painter(&empty);
    // One rectangle has no size, the other a negative width; both calls have to return.
    paintDuzav(painter, asleep, QRectF(5, 5, 0, 0), 1.0);
    paintDuzav(painter, companionAt(7), QRectF(0, 0, -5, 10), 1.0);
    painter.end();
}

// The record is animated, so a drawing that took its time from a clock, or used chance, would
// differ between the two calls.
TEST(DuzavPainting, SameRecordAndTimeGiveTheSamePicture)
{
    Duzav duzav = companionAt(7);
    duzav.animated = true;
    EXPECT_EQ(render(duzav, 160, 12.3), render(duzav, 160, 12.3));
}

} // namespace
} // namespace quellora::ui
