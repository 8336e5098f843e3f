#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace quellora::ui {

// A Gaussian-looking blur of a premultiplied ARGB image with standard
// deviation `sigma` in pixels: three box passes each way. Large blurs are done
// on a downscaled copy and scaled back up, which looks the same at a fraction
// of the cost.
QImage blurred(const QImage& image, qreal sigma);

// What `blurred` gives for `coverage` painted in `colour`: the picture's
// alpha, blurred, in that one colour, at the coverage's pixel ratio.
QImage blurredInColour(const QImage& coverage, const QColor& colour, qreal sigma);

// The soft shadow a picture casts: its coverage in `colour`, blurred by
// `blurRadius` points (the platform's shadow radius, about twice the
// Gaussian's sigma), at the picture's own size and pixel ratio.
QImage softShadowOf(const QImage& picture, const QColor& colour, qreal blurRadius);

// A soft shadow of `shape` in `colour`, blurred by `blurRadius` points and
// moved by `offset`, painted under whatever is drawn next.
void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius,
                 QPointF offset);

// A soft shadow as `paintShadow` paints it, its picture kept between paints:
// it is blurred again only when the shape's form (not where it sits), the
// colour, the blur or the painter's pixels per point change. For a widget
// that paints the same shadow each time it repaints.
class KeptShadow {
public:
    void paint(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius, QPointF offset);
    // For a widget that is hidden: the next paint blurs afresh.
    void clear();
    bool isKept() const { return !m_picture.isNull(); }

private:
    QPainterPath m_form;
    QColor m_colour;
    qreal m_blurRadius = 0;
    qreal m_scale = 0;
    QImage m_picture;
};

} // namespace quellora::ui
