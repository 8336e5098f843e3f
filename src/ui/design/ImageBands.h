#pragma once

#include <QImage>
#include <QPointF>
#include <QRegion>

class QPainter;

namespace quellora::ui {

// Places `image` (at its own pixel ratio) with its top left at `origin`,
// where it meets `area`, in bands of fewer rows than the raster engine
// splits across its helper threads. A picture placed many times a second
// (a layer of an animation, the sky under it) is a plain copy; handing each
// copy to several threads and waiting for them cost several times the copy.
// A painter that scales or turns, an image at another pixel ratio than the
// device, or an origin between pixels places it whole (the painter's clip
// still applies).
void drawImageInBands(QPainter& painter, QPointF origin, const QImage& image, const QRegion& area);

} // namespace quellora::ui
