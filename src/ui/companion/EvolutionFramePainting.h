#pragma once

#include "core/companion/EvolutionFrame.h"

#include <QImage>
#include <QSizeF>

class QPainter;

namespace quellora::ui {

// One whole picture of the evolution scene over (0, 0, size): dimmer, back
// light, companion, front light, captions and flash. Transparent wherever
// nothing is drawn, so whatever hosts it shows through before the scene.
// The live view and the offline render both draw through here.
void paintEvolutionFrame(QPainter& painter, const EvolutionFrame& frame, QSizeF size);

// The two steps of that picture: the dimmer alone, and everything above it.
// The movie keeps its backdrop under the dimmer, which holds still through
// most of the scene, and paints only what is above.
void paintEvolutionDimmer(QPainter& painter, const EvolutionFrame& frame, QSizeF size);
void paintEvolutionFrameAboveDimmer(QPainter& painter, const EvolutionFrame& frame, QSizeF size);

// Each thread that paints frames keeps images from one frame to the next
// (tens of megabytes at full screen); this lets the calling thread's go
// once its scene is over.
void releaseEvolutionFrameScratch();

// The companion alone as the frame shows it before its glow: its figures
// (the old colours, the silhouettes, the new form) in a canvas of `side`
// points with room around it, `scale` pixels a point.
QImage renderEvolutionCompanion(const EvolutionFrame& frame, double side, qreal scale = 1);

// The same picture as an image of `pixels`, `scale` pixels a point, over
// `background` (transparent by default).
QImage renderEvolutionFrame(const EvolutionFrame& frame, QSize pixels, qreal scale = 1,
                            const QColor& background = Qt::transparent);

} // namespace quellora::ui
