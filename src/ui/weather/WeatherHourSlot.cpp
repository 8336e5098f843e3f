/*
 * Measures and paints one column of the hourly forecast. Both steps take fonts and distances from
 * metricsFor(), so the size reported agrees with the drawing. hourSlotSize() adds up the four
 * lines, and paintHourSlot() centres that height in its rectangle and moves a running y down
 * through them. The widget just holds a look and hands it to these functions, which need no widget
 * themselves.
 */
#include "ui/weather/WeatherHourSlot.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/weather/WeatherSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {

constexpr qreal regularWidth = 78;

struct Metrics {
    QFont label;
    QFont temperature;
    QFont rain;
    qreal symbolSize;
    // The height reserved for the symbol, which is drawn centred in it: the compact 17 in 21
    // leaves 2 points above and below.
    qreal symbolFrame;
    qreal spacing;
};

Metrics metricsFor(bool compact)
{
    if (compact)
        return {uiFont(11, QFont::DemiBold), roundedFont(15, QFont::Bold), uiFont(10, QFont::DemiBold), 17, 21, 5};
    return {uiFont(12, QFont::DemiBold), roundedFont(19, QFont::Bold), uiFont(11, QFont::DemiBold), 22, 26, 6};
}

QString temperatureText(const HourSlotLook& look)
{
    return QString::fromStdString(WeatherInfo::degrees(look.hour.tempC, look.fahrenheit));
}

} // namespace

QString hourSlotRainText(std::int64_t chance)
{
    return chance < 30 ? QStringLiteral(" ") : QString::number(chance) + QLatin1Char('%');
}

QSizeF hourSlotSize(const HourSlotLook& look)
{
    const Metrics m = metricsFor(look.compact);
    const QFontMetricsF label(m.label);
    const QFontMetricsF temperature(m.temperature);
    const QFontMetricsF rain(m.rain);
    // Four lines and three gaps, the same steps the painting takes.
    const qreal height = label.height() + m.spacing + m.symbolFrame + m.spacing + temperature.height() + m.spacing +
                         rain.height();
    if (!look.compact)
        return {regularWidth, height};
    const qreal width = std::max({label.horizontalAdvance(look.label), m.symbolSize,
                                  temperature.horizontalAdvance(temperatureText(look)),
                                  rain.horizontalAdvance(hourSlotRainText(look.hour.rainChance))});
    // Rounded up so that the column is not narrower than its widest line.
    return {std::ceil(width), height};
}

void paintHourSlot(QPainter& painter, const HourSlotLook& look, const QRectF& rect)
{
    const Metrics m = metricsFor(look.compact);
    const QSizeF size = hourSlotSize(look);
    // Negative when the rectangle is too low, so the column then spills evenly above and below.
    qreal y = rect.top() + (rect.height() - size.height()) / 2;
    const qreal left = rect.left();
    const qreal width = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Draws a line at y and moves y past it, so the calls must come in the column's order from top
    // to bottom.
    const auto line = [&](const QFont& font, const QColor& colour, const QString& text) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(colour);
        // Never wrapped or cut: wider text spills past the column evenly.
        const qreal textWidth = std::max(width, metrics.horizontalAdvance(text));
        // In a column of 78 a text 90 wide starts 6 points left of it and ends 6 points right.
        painter.drawText(QRectF(left + (width - textWidth) / 2, y, textWidth, metrics.height()), Qt::AlignCenter, text);
        y += metrics.height() + m.spacing;
    };

    line(m.label, whiteAt(0.7), look.label);
    const QRectF symbol(left + (width - m.symbolSize) / 2, y + (m.symbolFrame - m.symbolSize) / 2, m.symbolSize,
                        m.symbolSize);
    // The second argument is a night flag, hence the negation.
    const auto name = WeatherInfo::symbol(look.hour.code, !look.hour.isDay);
    paintWeatherSymbol(painter, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), symbol);
    y += m.symbolFrame + m.spacing;
    line(m.temperature, Qt::white, temperatureText(look));
    line(m.rain, rainColour, hourSlotRainText(look.hour.rainChance));
    painter.restore();
}

WeatherHourSlot::WeatherHourSlot(HourSlotLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WeatherHourSlot::sizeHint() const
{
    // toSize() rounds to the nearest whole number and may lose part of the height: 90.4 becomes
    // 90, and the extra point makes it 91. The width is whole already.
    return hourSlotSize(m_look).toSize() + QSize(0, 1);
}

void WeatherHourSlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHourSlot(painter, m_look, rect());
}

} // namespace quellora::ui
