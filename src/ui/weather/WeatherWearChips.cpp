/*
 * Measures and paints the clothing advice as a row of chips. Both the size and the drawing go
 * through chipFont() and chipWidth(), so the widget's size hint matches what is painted. The
 * widget only holds the list; the work is in free functions that can paint the row on any painter.
 */
#include "ui/weather/WeatherWearChips.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/weather/WeatherSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {

constexpr qreal chipHeight = 28;
constexpr qreal chipPadding = 11;
constexpr qreal chipSpacing = 8;
constexpr qreal wearSymbolSize = 13;
constexpr qreal symbolGap = 5;

QFont chipFont()
{
    return uiFont(12.5, QFont::DemiBold);
}

// The names must be ones that paintWeatherSymbol() knows, as an unknown one draws a sun.
const char* symbolOf(WeatherInfo::Wear wear)
{
    switch (wear) {
    case WeatherInfo::Wear::coat: return "snowflake";
    case WeatherInfo::Wear::jacket: return "wind";
    case WeatherInfo::Wear::light: return "cloud.sun.fill";
    case WeatherInfo::Wear::tshirt: return "tshirt.fill";
    case WeatherInfo::Wear::umbrella: return "umbrella.fill";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new one is not handled.
    return "";
}

QString textOf(WeatherInfo::Wear wear)
{
    const auto text = wearText(wear);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

qreal chipWidth(const QFontMetricsF& metrics, WeatherInfo::Wear wear)
{
    // For a text 30.4 wide: 22 + 13 + 5 + 30.4 = 70.4, rounded up to 71.
    return std::ceil(chipPadding * 2 + wearSymbolSize + symbolGap + metrics.horizontalAdvance(textOf(wear)));
}

} // namespace

QSizeF wearChipsSize(const std::vector<WeatherInfo::Wear>& wear)
{
    const QFontMetricsF metrics(chipFont());
    qreal width = 0;
    for (const auto item : wear)
        width += chipWidth(metrics, item);
    // The check keeps size() - 1 from wrapping round; an empty row is 0 wide but still 28 high.
    if (!wear.empty())
        width += chipSpacing * static_cast<qreal>(wear.size() - 1);
    return {width, chipHeight};
}

void paintWearChips(QPainter& painter, const std::vector<WeatherInfo::Wear>& wear, const QRectF& rect)
{
    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    qreal x = rect.left();
    const qreal top = rect.top() + (rect.height() - chipHeight) / 2;
    for (const auto item : wear) {
        const QRectF chip(x, top, chipWidth(metrics, item), chipHeight);
        // Set again for each chip, because the white pen of the previous text would outline the
        // capsule.
        painter.setPen(Qt::NoPen);
        painter.setBrush(whiteAt(0.1));
        painter.drawPath(capsule(chip));
        const QRectF symbol(chip.left() + chipPadding, chip.center().y() - wearSymbolSize / 2, wearSymbolSize, wearSymbolSize);
        paintWeatherSymbol(painter, QString::fromLatin1(symbolOf(item)), symbol, QColor(Qt::white));
        painter.setPen(Qt::white);
        // Runs past the chip's right edge by the symbol gap, which does not show because the text
        // is aligned left.
        painter.drawText(QRectF(symbol.right() + symbolGap, chip.top(), chip.right() - symbol.right(), chipHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, textOf(item));
        x = chip.right() + chipSpacing;
    }
    painter.restore();
}

WeatherWearChips::WeatherWearChips(std::vector<WeatherInfo::Wear> wear, QWidget* parent)
    : QWidget(parent), m_wear(std::move(wear))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WeatherWearChips::sizeHint() const
{
    const QSizeF size = wearChipsSize(m_wear);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(size.height())};
}

void WeatherWearChips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintWearChips(painter, m_wear, rect());
}

} // namespace quellora::ui
