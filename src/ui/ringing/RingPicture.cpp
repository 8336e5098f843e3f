#include "ui/ringing/RingPicture.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr int rowsPerSlice = 95;

bool holds(const std::vector<RingPicture::Part>& parts, const RingPicture::Part& part)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

} // namespace

QRegion RingPicture::changes(const std::vector<Part>& parts) const
{
    QRegion area;
    for (const Part& part : m_parts)
        if (!holds(parts, part))
            area |= part.reach.toAlignedRect();
    for (const Part& part : parts)
        if (!holds(m_parts, part))
            area |= part.reach.toAlignedRect();
    return area;
}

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
        // A row more on each side for antialiased edges between points.
        for (const QRect& changed : changes(parts))
            rows |= QRect(0, changed.top() - 1, size.width(), changed.height() + 2).intersected(whole);
    }
    m_parts = std::move(parts);
    m_repainted = rows;
    if (rows.isEmpty() || m_image.isNull())
        return m_image;

    // The raster engine hands a fill of 96 rows or more to its helper threads
    // and waits for them: the sky goes in slices of fewer device rows, on this
    // thread alone. A row two slices share comes out the same from either.
    const int sliceRows = std::max(1, static_cast<int>(rowsPerSlice / ratio));
    QPainter painter(&m_image);
    for (const QRect& band : rows) {
        painter.save();
        for (int top = band.top(); top <= band.bottom(); top += sliceRows) {
            painter.setClipRect(QRect(band.left(), top, band.width(), std::min(sliceRows, band.bottom() + 1 - top)));
            paintSky(painter, QRectF(band));
        }
        painter.setClipRect(band);
        paintParts(painter, QRectF(band));
        painter.restore();
    }
    return m_image;
}

} // namespace quellora::ui
