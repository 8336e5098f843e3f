/*
 * Paints the forecast days as rows of name, symbol, rain chance, low, temperature bar and high.
 * weekScale() first finds one temperature scale for all days, and rangeOnBar() then places each
 * day on it, so the bars can be compared from row to row. The text and symbol columns have fixed
 * widths and the bar takes what remains. The widget holds the days and the unit and leaves the
 * drawing to paintWeatherWeek().
 */
#include "ui/weather/WeatherWeek.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/weather/WeatherSymbols.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr qreal rowHeight = 24;
constexpr qreal rowSpacing = 7;
constexpr qreal columnSpacing = 10;
constexpr qreal nameWidth = 50;
constexpr qreal symbolWidth = 24;
// A symbol at the row's font size of 15 points: the drawings fill a square
// about 1.3 times that, as the glyphs of a symbol font of that size do.
constexpr qreal weekSymbolSize = 20;
constexpr qreal rainWidth = 30;
constexpr qreal degreesWidth = 34;
constexpr qreal barHeight = 5;
// As long as the bar is high, so a day with almost no range still shows as a round dot.
constexpr qreal shortestRange = 5;

QString degreesText(double celsius, bool fahrenheit)
{
    return QString::fromStdString(WeatherInfo::degrees(celsius, fahrenheit));
}

} // namespace

// Spans the lowest low to the highest high: days of 8 to 15 and 11 to 20 degrees give low 8 and
// span 12. The span is at least 1, also without days, because rangeOnBar() divides by it.
WeekScale weekScale(const std::vector<WeatherInfo::Day>& days)
{
    if (days.empty())
        return {0, 1};
    double low = days.front().lowC;
    double high = days.front().highC;
    for (const auto& day : days) {
        low = std::min(low, day.lowC);
        high = std::max(high, day.highC);
    }
    return {low, std::max(high - low, 1.0)};
}

// On the scale of low 8 and span 12, a day of 11 to 20 degrees on a bar 120 wide starts at 0.25 ×
// 120 = 30 and is 90 wide.
RangeOnBar rangeOnBar(const WeatherInfo::Day& day, WeekScale scale, qreal width)
{
    const double from = (day.lowC - scale.low) / scale.span;
    const double to = (day.highC - scale.low) / scale.span;
    return {from * width, std::max((to - from) * width, shortestRange)};
}

QString weekdayLabel(const WeatherInfo::Day& day)
{
    // `day` counts from today, so 0 is today whatever its weekday.
    if (day.day == 0)
        return QStringLiteral("Today");
    // Qt counts Monday 1 ... Sunday 7; the forecast Sunday 1 ... Saturday 7.
    const int weekday = static_cast<int>(std::clamp<std::int64_t>(day.weekday, 1, 7));
    return QLocale::system().dayName(weekday == 1 ? 7 : weekday - 1, QLocale::ShortFormat);
}

qreal weekHeight(std::size_t dayCount)
{
    // Without this, dayCount - 1 would wrap round to a huge number. Seven days take 7 × 24 + 6 × 7
    // = 210.
    if (dayCount == 0)
        return 0;
    return static_cast<qreal>(dayCount) * rowHeight + static_cast<qreal>(dayCount - 1) * rowSpacing;
}

void paintWeatherWeek(QPainter& painter, const std::vector<WeatherInfo::Day>& days, bool fahrenheit,
                      const QRectF& rect)
{
    const WeekScale scale = weekScale(days);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    qreal y = rect.top() + (rect.height() - weekHeight(days.size())) / 2;
    for (const auto& day : days) {
        qreal x = rect.left();
        // Returns the next cell of the row and moves x past it and the gap, so the order of the
        // calls is the order of the columns.
        const auto cell = [&](qreal width) {
            const QRectF area(x, y, width, rowHeight);
            x += width + columnSpacing;
            return area;
        };
        painter.setFont(uiFont(13, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(cell(nameWidth), Qt::AlignLeft | Qt::AlignVCenter, weekdayLabel(day));

        const QRectF symbolCell = cell(symbolWidth);
        // A row stands for a whole day, so the night form is never asked for.
        const auto name = WeatherInfo::symbol(day.code, false);
        paintWeatherSymbol(painter, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                           QRectF(symbolCell.center() - QPointF(weekSymbolSize / 2, weekSymbolSize / 2),
                                  QSizeF(weekSymbolSize, weekSymbolSize)));

        painter.setFont(uiFont(10.5, QFont::DemiBold));
        painter.setPen(rainColour);
        // Below 30 percent the text is empty, but the cell is still taken; otherwise the columns
        // after it would shift to the left.
        painter.drawText(cell(rainWidth), Qt::AlignLeft | Qt::AlignVCenter,
                         day.rainChance < 30 ? QString() : QString::number(day.rainChance) + QLatin1Char('%'));

        painter.setFont(roundedFont(13, QFont::DemiBold));
        painter.setPen(whiteAt(0.5));
        painter.drawText(cell(degreesWidth), Qt::AlignRight | Qt::AlignVCenter, degreesText(day.lowC, fahrenheit));

        // Here x is already past the low and its gap, so only the gap and the column of the high
        // are taken off. At a total width of 400 the left columns use 178 and the right side 44,
        // which leaves 178 for the bar. A row too narrow for its columns gets a bar of width 0.
        const qreal barWidth = std::max(0.0, rect.right() - x - columnSpacing - degreesWidth);
        const QRectF bar(x, y + (rowHeight - barHeight) / 2, barWidth, barHeight);
        x += barWidth + columnSpacing;
        painter.setPen(Qt::NoPen);
        painter.setBrush(whiteAt(0.1));
        painter.drawPath(capsule(bar));
        const RangeOnBar range = rangeOnBar(day, scale, barWidth);
        const QRectF filled(bar.left() + range.offset, bar.top(), range.width, barHeight);
        // Runs over the filled part, not the whole bar, so each day goes from blue to orange.
        // Position and length carry the temperatures, the colours do not.
        QLinearGradient fill(filled.topLeft(), filled.topRight());
        fill.setColorAt(0, colorFromHex(0x8FC8FF));
        fill.setColorAt(0.5, colorFromHex(0xFFD27A));
        fill.setColorAt(1, colorFromHex(0xFF9A4D));
        painter.setBrush(fill);
        painter.drawPath(capsule(filled));

        painter.setFont(roundedFont(13, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(cell(degreesWidth), Qt::AlignRight | Qt::AlignVCenter, degreesText(day.highC, fahrenheit));
        y += rowHeight + rowSpacing;
    }
    painter.restore();
}

WeatherWeek::WeatherWeek(std::vector<WeatherInfo::Day> days, bool fahrenheit, QWidget* parent)
    : QWidget(parent), m_days(std::move(days)), m_fahrenheit(fahrenheit)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize WeatherWeek::sizeHint() const
{
    // The width is only a wish, as the policy lets the layout stretch it; the height is fixed by
    // the number of days.
    return {400, static_cast<int>(std::ceil(weekHeight(m_days.size())))};
}

void WeatherWeek::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintWeatherWeek(painter, m_days, m_fahrenheit, rect());
}

} // namespace quellora::ui
