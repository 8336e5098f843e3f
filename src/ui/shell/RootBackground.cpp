/*
 * Paints the backdrop as a solid fill with two corner glows, either whole or as the part behind
 * one widget. The partial form finds the widget that carries the backdrop and paints the whole of
 * it, shifted, so both forms line up.
 */
#include "ui/shell/RootBackground.h"

#include "ui/design/Dov.h"

#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

namespace quellora::ui {

namespace {

constexpr const char* backdropProperty = "quelloraRootBackdrop";

void paintGlow(QPainter& painter, const QRectF& rect, QPointF centre, double radius, const QColor& colour)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, withOpacity(colour, 0.1));
    glow.setColorAt(1.0, withOpacity(colour, 0.0));
    painter.fillRect(rect, glow);
}

} // namespace

// The glows are anchored to the corners of the rectangle, so it must be the whole backdrop even
// when only a part is to be seen.
void paintRootBackground(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, DOV::C::bgWindow);
    paintGlow(painter, rect, rect.topRight(), upperGlowRadius, DOV::C::orange);
    paintGlow(painter, rect, rect.bottomLeft(), lowerGlowRadius, DOV::C::violet);
}

void markRootBackdrop(QWidget* widget)
{
    widget->setProperty(backdropProperty, true);
}

void paintRootBackgroundBehind(QPainter& painter, const QWidget& widget)
{
    const QWidget* backdrop = widget.window();
    // The search begins with the widget itself; an unmarked one has no such property, which reads
    // as false.
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (w->property(backdropProperty).toBool()) {
            backdrop = w;
            break;
        }
    }
    // For a widget at (40, 100) in the backdrop the origin maps to (-40, -100).
    paintRootBackground(painter, QRectF(widget.mapFrom(backdrop, QPoint(0, 0)), QSizeF(backdrop->size())));
}

} // namespace quellora::ui
