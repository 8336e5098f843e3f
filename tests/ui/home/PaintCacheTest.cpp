#include "ui/home/PaintCache.h"
#include "ui/home/CompanionLines.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace quellora::ui {

struct CompanionLinesTestAccess {
    static const QImage& picture(const CompanionLines& lines) { return lines.m_cache.picture(); }
};

namespace {

// What a widget drew once is drawn from the kept picture until its key
// changes or it is cleared; cleared, it is drawn afresh and the same.
TEST(PaintCache, KeepsTheDrawingUntilTheKeyChangesOrItIsCleared)
{
    QWidget widget;
    widget.resize(40, 20);
    PaintCache cache;
    int paints = 0;
    const auto paint = [&paints](QPainter& painter) {
        ++paints;
        painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
    };
    const auto drawn = [&](double key) {
        QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter painter(&target);
        cache.draw(painter, &widget, {key}, paint);
        return target;
    };
    const QImage first = drawn(1);
    EXPECT_TRUE(drawn(1) == first);
    EXPECT_EQ(paints, 1);
    drawn(2);
    EXPECT_EQ(paints, 2);
    cache.clear();
    EXPECT_TRUE(drawn(1) == first);
    EXPECT_EQ(paints, 3);
}

namespace {

// The companion's lines at their own height in a small window.
CompanionLines* linesIn(QWidget& window)
{
    window.resize(320, 120);
    auto* lines = new CompanionLines(&window);
    lines->setGeometry(0, 0, 320, static_cast<int>(CompanionLines::totalHeight));
    return lines;
}

} // namespace

// Hidden with its window, the lines let go of their picture and draw the
// same when the window comes back.
TEST(PaintCache, LinesHiddenWithTheirWindowDrawTheSameWhenShownAgain)
{
    QWidget window;
    CompanionLines* lines = linesIn(window);
    Garden garden;
    garden.growthPoints = 120;
    lines->setContent(garden, true);
    window.show();
    const QImage before = lines->grab().toImage();
    window.hide();
    window.show();
    EXPECT_TRUE(lines->grab().toImage() == before);
}

// The screen hands the lines their garden at every refresh; by day each new
// picture costs a blur, so the same garden and tone keep the one drawn.
TEST(PaintCache, LinesHandedTheSameContentKeepTheirPictureAndAChangeRedrawsThem)
{
    QWidget window;
    CompanionLines* lines = linesIn(window);
    Garden garden;
    garden.growthPoints = 120;
    garden.currentStreak = 3;
    lines->setContent(garden, true);
    window.show();
    const auto drawn = [&] {
        lines->grab();
        return CompanionLinesTestAccess::picture(*lines).cacheKey();
    };
    const qint64 first = drawn();
    lines->setContent(garden, true);
    EXPECT_EQ(drawn(), first);

    garden.currentStreak = 4;
    lines->setContent(garden, true);
    EXPECT_NE(drawn(), first);
    const qint64 longer = drawn();
    lines->setContent(garden, false);
    EXPECT_NE(drawn(), longer);
}

} // namespace
} // namespace quellora::ui
