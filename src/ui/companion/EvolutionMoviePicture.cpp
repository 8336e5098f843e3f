#include "ui/companion/EvolutionMoviePicture.h"

#include "ui/companion/EvolutionFramePainting.h"
#include "ui/design/DawnBackground.h"

#include <QPainter>
#include <QRadialGradient>

namespace quellora::ui {

namespace {

// The movie's own size, for which the rim's radii are given.
constexpr qreal referenceWidth = 1440;

QImage paintBackdrop(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    paintDawnBackground(painter, DawnBackgroundModel{1, 1}, all);
    // The rim darkens from clear at 180 points from the centre to 0.45 black
    // at 900 points and beyond.
    const qreal scale = pixels.width() / referenceWidth;
    QRadialGradient vignette(all.center(), 900 * scale, all.center(), 180 * scale);
    vignette.setColorAt(0, Qt::transparent);
    vignette.setColorAt(1, QColor(0, 0, 0, qRound(0.45 * 255)));
    painter.fillRect(all, vignette);
    return image;
}

} // namespace

EvolutionMoviePicture::EvolutionMoviePicture(QSize pixels) : m_backdrop(paintBackdrop(pixels)) {}

QImage EvolutionMoviePicture::render(const EvolutionFrame& frame) const
{
    QImage image = dimmedBackdrop(frame);
    QPainter painter(&image);
    paintEvolutionFrameAboveDimmer(painter, frame, QSizeF(image.size()));
    return image;
}

QImage EvolutionMoviePicture::dimmedBackdrop(const EvolutionFrame& frame) const
{
    const double dimmer = frame.dimmer();
    QImage kept;
    bool keep = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_dimmed.dimmer == dimmer) {
            kept = m_dimmed.picture;
        } else {
            // A dimmer asked for twice in a row is likely to hold for a while.
            keep = m_dimmed.lastAsked == dimmer;
            m_dimmed.lastAsked = dimmer;
        }
    }
    if (!kept.isNull())
        return kept.copy();
    QImage image = m_backdrop.copy();
    {
        QPainter painter(&image);
        paintEvolutionDimmer(painter, frame, QSizeF(image.size()));
    }
    if (keep) {
        const QImage picture = image.copy();
        std::lock_guard lock(m_mutex);
        m_dimmed.dimmer = dimmer;
        m_dimmed.picture = picture;
    }
    return image;
}

} // namespace quellora::ui
