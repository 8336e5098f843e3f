#pragma once

#include "ui/design/Blur.h"
#include "ui/design/Fonts.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// The dark fill every glass surface of the home screen shares.
QColor homeGlassFill(double opacity);
// The dock's capsule: dark glass, a deep shadow (kept in `shadow` between
// paints) and a rim fading downwards.
void paintHomeGlass(QPainter& painter, const QRectF& rect, KeptShadow& shadow);
// The card that frames a slide-up panel, and its shadow, which the layer
// beneath paints since it falls outside the card.
void paintHomePanel(QPainter& painter, const QRectF& rect);
void paintHomePanelShadow(QPainter& painter, const QRectF& rect, KeptShadow& shadow);
void paintEyebrow(QPainter& painter, const QString& text, const QRectF& rect, const QColor& colour,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Text that fits its box on one line, cut with an ellipsis.
void paintLine(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, const QColor& colour,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
double textWidth(const QString& text, const QFont& font);

} // namespace quellora::ui
