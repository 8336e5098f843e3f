// The forecast's small views: hour cells, wear chips and the week's range
// bars, with a picture of every symbol and card to look at.
#include "ui/weather/WeatherHourSlot.h"
#include "ui/weather/WeatherSymbols.h"
#include "ui/weather/WeatherWearChips.h"
#include "ui/weather/WeatherWeek.h"
#include "../Gallery.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace quellora::ui {
namespace {

TEST(WeatherHourSlot, RainShowsFromThirtyPercentAndTheRegularCellIsFixedWide)
{
    // Below the threshold the text is a space, not an empty string; the cell keeps its rain line
    // either way.
    EXPECT_EQ(hourSlotRainText(29), " ");
    EXPECT_EQ(hourSlotRainText(30), "30%");
    EXPECT_EQ(hourSlotRainText(100), "100%");

    // The fourth value is the chance of rain: 10 stays under the threshold, while the 80 used
    // further down prints a figure.
    const WeatherInfo::Hour hour{7, 8.4, 3, 10, 0, true};
    EXPECT_DOUBLE_EQ(hourSlotSize({hour, "Now", false, false}).width(), 78);
    const QSizeF compact = hourSlotSize({hour, "Now", false, true});
    EXPECT_LT(compact.width(), 78);
    EXPECT_LT(compact.height(), hourSlotSize({hour, "Now", false, false}).height());
    // The rain line keeps its height with or without a figure.
    EXPECT_DOUBLE_EQ(hourSlotSize({{7, 8.4, 3, 80, 0, true}, "Now", false, false}).height(),
                     hourSlotSize({hour, "Now", false, false}).height());
}

TEST(WeatherWearChips, EmptyAdviceTakesNoRoom)
{
    EXPECT_DOUBLE_EQ(wearChipsSize({}).width(), 0);
    const qreal one = wearChipsSize({WeatherInfo::Wear::coat}).width();
    const qreal two = wearChipsSize({WeatherInfo::Wear::coat, WeatherInfo::Wear::umbrella}).width();
    EXPECT_GT(one, 0);
    // A second chip adds its own width and a gap, so the row grows by more than 8.
    EXPECT_GT(two, one + 8);
    EXPECT_DOUBLE_EQ(wearChipsSize({WeatherInfo::Wear::coat}).height(), 28);
}

TEST(WeatherWeek, RangeBarsShareOneScale)
{
    const std::vector<WeatherInfo::Day> week = {
        {0, 4, 0, 12, 4, 0}, {1, 5, 61, 9, 2, 80}, {2, 6, 3, 16, 6, 10}};
    // The scale runs from the lowest low of the week, 2, to the highest high, 16, which makes the
    // span 14.
    const WeekScale scale = weekScale(week);
    EXPECT_DOUBLE_EQ(scale.low, 2);
    EXPECT_DOUBLE_EQ(scale.span, 14);
    // On a bar 140 wide one degree takes 140 / 14 = 10. The first day, 4 to 12, starts (4 - 2) x
    // 10 = 20 from the left and is 8 x 10 = 80 wide.
    const RangeOnBar first = rangeOnBar(week[0], scale, 140);
    EXPECT_DOUBLE_EQ(first.offset, 20);
    EXPECT_DOUBLE_EQ(first.width, 80);

    // Equal lows and highs: a span of 1 and bars never thinner than 5 points.
    const std::vector<WeatherInfo::Day> flat = {{0, 4, 0, 10, 10, 0}, {1, 5, 0, 10, 10, 0}};
    // The real difference is 0, and dividing by it would give no usable position; the span of 1
    // prevents that.
    EXPECT_DOUBLE_EQ(weekScale(flat).span, 1);
    EXPECT_DOUBLE_EQ(rangeOnBar(flat[0], weekScale(flat), 200).width, 5);
    // One day starts at the left edge; an empty week has the neutral scale.
    const std::vector<WeatherInfo::Day> one = {{0, 4, 0, 14, 11, 0}};
    EXPECT_DOUBLE_EQ(rangeOnBar(one[0], weekScale(one), 90).offset, 0);
    // A single day is its own scale: 11 to 14 spans 3 degrees and so fills the bar.
    EXPECT_DOUBLE_EQ(rangeOnBar(one[0], weekScale(one), 90).width, 90);
    EXPECT_DOUBLE_EQ(weekScale({}).low, 0);
    EXPECT_DOUBLE_EQ(weekScale({}).span, 1);
    EXPECT_DOUBLE_EQ(weekHeight(0), 0);

    EXPECT_EQ(weekdayLabel(week[0]), "Today");
    // The other days' names may depend on the locale, so the test asks just for some text.
    EXPECT_FALSE(weekdayLabel(week[1]).isEmpty());
}

TEST(WeatherWeek, TheSymbolIsAsLargeAsItsFontSize)
{
    // A clear day without rain: between the day's name (50 points and a gap
    // of 10) and the low, only the symbol's 24-point cell has anything in it.
    WeatherWeek week({{0, 4, 0, 12, 4, 0}}, false);
    week.resize(360, static_cast<int>(weekHeight(1)));
    QImage image(week.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the widget's background, so the black fill stays beneath and
    // bright pixels come from what is painted on it.
    week.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    gallery::keep(image, QStringLiteral("weather-week-symbol"));
    // Start values that cross: if no pixel is bright enough, right stays below left and the ASSERT
    // after the loop stops the test before a width is computed.
    int left = image.width();
    int right = -1;
    // Columns 55 to 109 bracket the symbol's cell, which runs from 50 + 10 = 60 to 84, with room
    // to notice a symbol that spills over. A grey value must exceed 60 of 255 to count, which
    // leaves out the faintest edge pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 55; x < 110; ++x)
            if (qGray(image.pixel(x, y)) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "no sun drawn";
    // Both ends are inclusive, hence the + 1: bright columns 62 to 81 would make 20.
    EXPECT_GE(right - left + 1, 17) << "a symbol at 15 points reads as large as the text beside it";
    EXPECT_LE(right - left + 1, 24) << "and stays in its 24-point cell";
}

TEST(WeatherCards, GalleryOfSymbolsAndCards)
{
    QImage image(720, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1B, 0x16, 0x2E));
    QPainter painter(&image);
    const char* names[] = {"sun.max.fill",     "moon.stars.fill",    "cloud.sun.fill", "cloud.moon.fill",
                           "cloud.fill",       "cloud.fog.fill",     "cloud.drizzle.fill", "cloud.rain.fill",
                           "cloud.snow.fill",  "cloud.bolt.rain.fill", "snowflake",    "wind",
                           "tshirt.fill",      "umbrella.fill"};
    qreal x = 10;
    // Each symbol is drawn large with the default colours and small in white. Fourteen steps of 50
    // from x = 10 put the last one at 660, inside the 720 of the picture.
    for (const char* name : names) {
        paintWeatherSymbol(painter, QString::fromLatin1(name), QRectF(x, 10, 40, 40));
        paintWeatherSymbol(painter, QString::fromLatin1(name), QRectF(x, 56, 20, 20), QColor(Qt::white));
        x += 50;
    }
    const std::vector<WeatherInfo::Hour> hours = {
        {6, 3, 0, 0, 0, false}, {8, 5, 2, 20, 0, true}, {12, 9, 61, 70, 0, true}, {17, 7, 95, 40, 0, true}};
    x = 10;
    // The regular cells fill x = 10 to 322. The compact ones start 340 further right and share the
    // step of 78, so their 60 wide boxes never touch.
    for (const auto& hour : hours) {
        paintHourSlot(painter, {hour, QString::number(hour.hour), false, false}, QRectF(x, 90, 78, 110));
        paintHourSlot(painter, {hour, QString::number(hour.hour), true, true}, QRectF(x + 340, 90, 60, 110));
        x += 78;
    }
    paintWearChips(painter, {WeatherInfo::Wear::coat, WeatherInfo::Wear::jacket, WeatherInfo::Wear::light,
                             WeatherInfo::Wear::tshirt, WeatherInfo::Wear::umbrella},
                   QRectF(10, 210, 700, 28));
    // The last day's low is below zero, so the shared scale starts at -4.
    const std::vector<WeatherInfo::Day> week = {
        {0, 4, 0, 12, 4, 0}, {1, 5, 61, 9, 2, 80}, {2, 6, 3, 16, 6, 10}, {3, 7, 71, 1, -4, 50}};
    paintWeatherWeek(painter, week, false, QRectF(10, 250, 480, weekHeight(week.size())));
    // The painter has to finish before the image is kept and read.
    painter.end();
    gallery::keep(image, QStringLiteral("weather-cards"));
    // Pixel (30, 30) is the middle of the first symbol's 40 x 40 box at (10, 10); it must no
    // longer have the fill colour.
    EXPECT_NE(image.pixelColor(30, 30), QColor(0x1B, 0x16, 0x2E)); // the sun is drawn
}

} // namespace
} // namespace quellora::ui
