#pragma once

#include "core/companion/EvolutionFrame.h"

#include <QImage>
#include <QPointF>
#include <QPainterPath>
#include <QSize>

class QPainter;

namespace quellora::ui {

// A point of the scene in Qt's terms.
inline QPointF toQt(design::Point point)
{
    return {point.x, point.y};
}

// The two light layers of the evolution scene. Within each layer all light
// adds up (additive composition); the layer then goes over the frame as usual.
// Painted at the painter's current coordinates, for a frame of `size` points.
void paintEvolutionBackLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size);  // rays, motes
void paintEvolutionFrontLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size); // ripples, ring, sparks

// Lets go of the images the calling thread kept for the next frame.
void releaseEvolutionLightScratch();

// The same layers as transparent images of `pixels`, `scale` pixels a point.
QImage evolutionBackLightLayer(const EvolutionFrame& frame, QSize pixels, qreal scale);
QImage evolutionFrontLightLayer(const EvolutionFrame& frame, QSize pixels, qreal scale);

// The four-pointed spark, pointing right at spin 0.
QPainterPath evolutionStar(QPointF centre, qreal radius, qreal spin);

} // namespace quellora::ui
