#pragma once

#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace quellora::ui {

// The ring screen's sky with the parts the screen paints on it itself (phase
// bar, clock, header, ...), kept as one opaque picture, so that a frame
// copies rows instead of blending the sky and filling the clock's outline
// again. When a part comes, goes or changes, only the rows it covers, before
// and after, are painted again, across the whole width: the sky's gradients
// then start each row at the left edge as a whole paint does, and those rows
// come out exactly as in a picture painted whole.
class RingPicture {
public:
    // One part painted on the sky: where it may touch (its shadow included)
    // and everything else its pixels depend on.
    struct Part {
        QRectF reach;
        QString look;
        bool operator==(const Part&) const = default;
    };
    // Paints what lies in `exposed` (in points); the painter is clipped to it.
    using Paint = std::function<void(QPainter& painter, const QRectF& exposed)>;

    // The picture of `size` points at `ratio` showing `parts`, painted whole
    // when the size or the ratio changed or `skyChanged`, else only where the
    // parts differ from those it shows.
    const QImage& current(QSize size, qreal ratio, bool skyChanged, std::vector<Part> parts, const Paint& paintSky,
                          const Paint& paintParts);
    // Where the picture would change to show `parts`: the reach of each part
    // that comes, goes or changes.
    QRegion changes(const std::vector<Part>& parts) const;
    // The rows the last current() painted again (in points): a frame that
    // copies less than these leaves the screen showing what they were.
    QRegion repainted() const { return m_repainted; }

private:
    QImage m_image;
    std::vector<Part> m_parts;
    QRegion m_repainted;
};

} // namespace quellora::ui
