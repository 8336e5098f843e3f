#pragma once

#include "ui/design/Dov.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quellora::ui {

// The weather and clothing symbols, keyed by the names the forecast rules
// give ("sun.max.fill", "cloud.rain.fill", "umbrella.fill", ...), drawn from
// simple shapes in the square centred in `rect`. Without `tint` the symbol
// takes its own colours (a yellow sun, white clouds, blue rain); with it,
// every part is that one colour. An unknown name draws the clear-sky sun.
// The blue of rain chances and rain drops on the weather cards.
inline constexpr QColor rainColour = colorFromHex(0x8FC8FF);

void paintWeatherSymbol(QPainter& painter, const QString& name, const QRectF& rect,
                        std::optional<QColor> tint = std::nullopt);

} // namespace quellora::ui
