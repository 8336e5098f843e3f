/*
 * Paints two kinds of glass, each as a fill and a rim, and marks widgets as lying over the sky.
 * Fill and rim are separate calls so that content can be drawn between them, and they need the
 * same rect and radius for their edges to meet. The mark is a dynamic property set on one widget
 * and found by walking up from a descendant.
 */
#include "ui/design/SkyGlass.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"

#include <QPainter>
#include <QWidget>

namespace quellora::ui {

namespace {
constexpr const char* skyCardsProperty = "skyCards";

// A stroke that stays inside `rect`: the path inset by half the line width.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width, const QBrush& brush)
{
    const qreal half = width / 2;
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks with the inset: 16 with a 0.6 line gives 15.7, so the line's outer edge
    // keeps the plate's corner. A radius below half the width stops at 0.
    painter.drawPath(continuousRoundedRect(rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
    painter.restore();
}
} // namespace

void paintSkyGlassPlate(QPainter& painter, const QRectF& rect, qreal radius, qreal strength)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect, radius), withOpacity(colorFromHex(0x120C22), strength));
    painter.restore();
}

void paintSkyGlassRim(QPainter& painter, const QRectF& rect, qreal radius)
{
    QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
    rim.setColorAt(0, whiteAt(0.2));
    rim.setColorAt(1, whiteAt(0.05));
    strokeInside(painter, rect, radius, 0.6, rim);
}

void paintPlainGlassFill(QPainter& painter, const QRectF& rect, qreal radius, GlassWeight weight, GlassFrost frost)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousRoundedRect(rect, radius);
    if (frost == GlassFrost::frosted) {
        // The frost: a faint sheen, brighter at the top, that lifts the card
        // off the dark window the way a background blur would.
        QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
        sheen.setColorAt(0, whiteAt(0.045));
        sheen.setColorAt(1, whiteAt(0.015));
        painter.fillPath(shape, sheen);
    }
    painter.fillPath(shape, weight == GlassWeight::strong ? DOV::C::glass3 : DOV::C::glass2);
    painter.restore();
}

void paintPlainGlassRim(QPainter& painter, const QRectF& rect, qreal radius)
{
    strokeInside(painter, rect, radius, 0.5, DOV::C::glassBorder);
}

bool isOverSky(const QWidget* widget)
{
    // The nearest widget that carries the property decides, so false on an inner widget overrides
    // true further up. A null `widget` skips the loop and counts as not over the sky.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(skyCardsProperty);
        if (value.isValid())
            return value.toBool();
    }
    return false;
}

void setSkyCards(QWidget* widget, bool skyCards)
{
    widget->setProperty(skyCardsProperty, skyCards);
}

} // namespace quellora::ui
