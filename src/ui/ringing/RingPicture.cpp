#include "ui/ringing/RingPicture.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace quellora::ui {

namespace {

bool holds(const std::vector<RingPicture::Part>& parts, const RingPicture::Part& part)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

} // namespace

const QImage& RingPicture::current(QSize size, qreal ratio, bool skyChanged, std::vector<Part> parts,
                                   const Paint& paintSky, const Paint& paintParts)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    const QRect whole(QPoint(0, 0), size);
    QRegion rows;
    if (m_image.size() != pixels || m_image.devicePixelRatio() != ratio || skyChanged) {
        // Opaque: a frame copies its rows rather than blending them.
        m_image = QImage(pixels, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
        rows = whole;
    } else {
        const auto addRows = [&](const Part& part) {
            // A row more on each side for antialiased edges between points.
            const QRect reach = part.reach.toAlignedRect().adjusted(0, -1, 0, 1);
            rows |= QRect(0, reach.top(), size.width(), reach.height()).intersected(whole);
        };
        for (const Part& part : m_parts)
            if (!holds(parts, part))
                addRows(part);
        for (const Part& part : parts)
            if (!holds(m_parts, part))
                addRows(part);
    }
    m_parts = std::move(parts);
    if (rows.isEmpty() || m_image.isNull())
        return m_image;

    QPainter painter(&m_image);
    for (const QRect& band : rows) {
        painter.save();
        painter.setClipRect(band);
        paintSky(painter, QRectF(band));
        paintParts(painter, QRectF(band));
        painter.restore();
    }
    return m_image;
}

} // namespace quellora::ui
