/*
 * Turns a forecast into a value of ready-made texts, then measures and paints it as a centred
 * card. make fills the fields; size adds the insets to contentSize, and paint calls size with the
 * width of its rectangle before drawing. contentSize and paint choose between hour cells and the
 * summary row by the same test and add up the same widths, so a change to one layout has to be
 * made in both.
 */
#include "ui/ringing/MorningWeatherCard.h"

#include "core/ringing/CelebrationText.h"
#include "core/weather/HourLabel.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/weather/WeatherHourSlot.h"
#include "ui/weather/WeatherSymbols.h"
#include "ui/weather/WeatherWearChips.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr qreal insetX = 20;
constexpr qreal insetY = 16;
constexpr qreal rowSpacing = 12;
constexpr qreal summarySymbolSize = 26;
constexpr qreal summaryGap = 10;
constexpr qreal cornerRadius = 18;
// A long place name is cut short rather than stretching the card across the screen.
constexpr qreal longestCity = 240;

QFont summaryFont()
{
    return uiFont(16, QFont::DemiBold);
}

QFont cityFont()
{
    return uiFont(12);
}

// Reads moments and slotLabels at the same index, so the two lists must be equally long; make adds
// one label for each moment.
HourSlotLook slotLook(const MorningWeatherCard& card, std::size_t index)
{
    return {card.moments[index], card.slotLabels[index], card.fahrenheit, false};
}

} // namespace

MorningWeatherCard MorningWeatherCard::make(const WeatherInfo& weather, int nowHour, bool use24Hour, bool fahrenheit)
{
    MorningWeatherCard card;
    card.fahrenheit = fahrenheit;
    card.moments = forecastSlots(weather, nowHour);
    for (std::size_t i = 0; i < card.moments.size(); ++i)
        card.slotLabels.push_back(i == 0 ? QStringLiteral("Now")
                                         : QString::fromStdString(hourLabel(card.moments[i].hour, use24Hour)));
    card.wear = weather.wear(nowHour);
    card.city = QString::fromStdString(weather.city);
    // Filled even when hour cells will be shown; the summary and its symbol are read only with
    // fewer than two moments.
    card.summary = QString::fromStdString(CelebrationText::weatherLine(weather, fahrenheit));
    card.summarySymbol = qtText(WeatherInfo::symbol(weather.code, !weather.isDay));
    return card;
}

qreal MorningWeatherCard::cityLead() const
{
    // The row's spacing after the chips, and 4 more before the city.
    return wear.empty() ? 4 : 8 + 4;
}

qreal MorningWeatherCard::cityWidth(qreal maxWidth) const
{
    if (city.isEmpty())
        return 0;
    // What the chips leave for the city: with maxWidth 360 and chips 150 wide, 360 - 40 - 150 - 12
    // = 158. A city 300 wide is then cut to 158, as that is less than longestCity.
    const qreal room = maxWidth - insetX * 2 - wearChipsSize(wear).width() - cityLead();
    // Chips that fill the row make room negative; the width then stops at 0.
    return std::max(0.0, std::min({QFontMetricsF(cityFont()).horizontalAdvance(city), longestCity, room}));
}

QSizeF MorningWeatherCard::contentSize(qreal maxWidth) const
{
    qreal width = 0;
    qreal height = 0;
    if (moments.size() >= 2) {
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const QSizeF slot = hourSlotSize(slotLook(*this, i));
            width += slot.width();
            height = std::max(height, slot.height());
        }
    } else {
        const QFontMetricsF metrics(summaryFont());
        width = summarySymbolSize + summaryGap + metrics.horizontalAdvance(summary);
        height = std::max(summarySymbolSize, metrics.height());
    }
    // The second row exists when there are chips or a city, and takes its height from the chips'
    // size in both cases. paint repeats this condition.
    if (!wear.empty() || !city.isEmpty()) {
        const QSizeF chips = wearChipsSize(wear);
        const qreal cityPart = city.isEmpty() ? 0 : cityLead() + cityWidth(maxWidth);
        width = std::max(width, chips.width() + cityPart);
        height += rowSpacing + chips.height();
    }
    // Caps the width so that the card with its insets never exceeds maxWidth; a summary too long
    // for it is elided in paint.
    return {std::min(width, maxWidth - insetX * 2), height};
}

QSizeF MorningWeatherCard::size(qreal maxWidth) const
{
    const QSizeF content = contentSize(maxWidth);
    // The insets count on both sides: content of 200 × 80 gives a card of 240 × 112.
    return {content.width() + insetX * 2, content.height() + insetY * 2};
}

void MorningWeatherCard::paint(QPainter& painter, const QRectF& rect) const
{
    // The width of rect serves as maxWidth here and in the cityWidth calls below, which keeps the
    // city's cut in step with the measured card. Only the width is limited: a card taller than
    // rect extends beyond it equally above and below.
    const QSizeF outer = size(rect.width());
    const QRectF card(rect.center().x() - outer.width() / 2, rect.center().y() - outer.height() / 2, outer.width(),
                      outer.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousRoundedRect(card, cornerRadius);
    painter.fillPath(shape, QColor(0, 0, 0, 64));
    // The border lies inside the edge.
    painter.setPen(QPen(whiteAt(0.12), 0.5));
    painter.setBrush(Qt::NoBrush);
    // A pen of 0.5 covers 0.25 on either side of its path, so the path moves in by 0.25 to bring
    // the stroke's outer side onto the card's edge. The radius shrinks by the same amount to keep
    // the corners parallel.
    painter.drawPath(continuousRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius - 0.25));

    const QRectF content = card.adjusted(insetX, insetY, -insetX, -insetY);
    qreal y = content.top();
    if (moments.size() >= 2) {
        // The cells are measured before any is drawn, because the start depends on their sum:
        // three cells of 60 make 180 and begin 90 left of the centre. All get the tallest cell's
        // height.
        qreal rowWidth = 0;
        qreal rowHeight = 0;
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const QSizeF slot = hourSlotSize(slotLook(*this, i));
            rowWidth += slot.width();
            rowHeight = std::max(rowHeight, slot.height());
        }
        qreal x = content.center().x() - rowWidth / 2;
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const QSizeF slot = hourSlotSize(slotLook(*this, i));
            paintHourSlot(painter, slotLook(*this, i), QRectF(x, y, slot.width(), rowHeight));
            x += slot.width();
        }
        y += rowHeight;
    } else {
        const QFont font = summaryFont();
        const QFontMetricsF metrics(font);
        const qreal rowHeight = std::max(summarySymbolSize, metrics.height());
        // In content 320 wide the text may take 320 - 26 - 10 = 284; anything longer ends in an
        // ellipsis, and symbol, gap and text are centred together.
        const qreal textWidth = std::min(metrics.horizontalAdvance(summary),
                                         content.width() - summarySymbolSize - summaryGap);
        qreal x = content.center().x() - (summarySymbolSize + summaryGap + textWidth) / 2;
        paintWeatherSymbol(painter, summarySymbol,
                           QRectF(x, y + (rowHeight - summarySymbolSize) / 2, summarySymbolSize, summarySymbolSize));
        x += summarySymbolSize + summaryGap;
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x, y, textWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(summary, Qt::ElideRight, textWidth));
        y += rowHeight;
    }
    if (!wear.empty() || !city.isEmpty()) {
        y += rowSpacing;
        const QSizeF chips = wearChipsSize(wear);
        // Includes the gap before the city, so chips and city are centred as one group; without a
        // city the chips are centred alone.
        const qreal cityPart = city.isEmpty() ? 0 : cityLead() + cityWidth(rect.width());
        const qreal rowLeft = content.center().x() - (chips.width() + cityPart) / 2;
        paintWearChips(painter, wear, QRectF(rowLeft, y, chips.width(), chips.height()));
        if (!city.isEmpty()) {
            const QFont font = cityFont();
            const qreal width = cityWidth(rect.width());
            const qreal left = rowLeft + chips.width() + cityLead();
            painter.setFont(font);
            painter.setPen(whiteAt(0.55));
            // The box is 1 wider than the width used for eliding, which gives a text that just
            // fits some slack against rounding.
            painter.drawText(QRectF(left, y, width + 1, chips.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(font).elidedText(city, Qt::ElideRight, width));
        }
    }
    painter.restore();
}

} // namespace quellora::ui
