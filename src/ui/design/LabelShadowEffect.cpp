/*
 * Keeps a label's text and its blurred shadow as one image and redraws that image until the label
 * looks different. Each draw gathers the label's present look and compares it with the one the
 * image was made from; a mismatch, or a look dropped by sourceChanged, makes the image anew.
 */
#include "ui/design/LabelShadowEffect.h"

#include "ui/design/Blur.h"

#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace quellora::ui {

LabelShadowEffect::LabelShadowEffect(QLabel* label, const QColor& colour, qreal blurRadius, QPointF offset)
    : QGraphicsEffect(label), m_label(label), m_colour(colour), m_blurRadius(blurRadius), m_offset(offset)
{
}

QRectF LabelShadowEffect::boundingRectFor(const QRectF& rect) const
{
    // Three sigmas hold all but the faintest edge of the blur.
    const qreal reach = std::ceil(3 * m_blurRadius / 2) + 1;
    // A radius of 4 is a sigma of 2, so the shadow reaches 6 + 1 = 7 points around its shifted
    // place. Uniting with the unshifted rectangle keeps the text itself inside when the offset is
    // large.
    return rect.united(rect.translated(m_offset).adjusted(-reach, -reach, reach, reach));
}

LabelShadowEffect::Look LabelShadowEffect::lookNow(qreal pixelRatio) const
{
    const QLabel& label = *m_label;
    return Look{label.text(),
                label.font(),
                // The colour group the label paints with now (enabled, active).
                label.palette().color(label.foregroundRole()),
                label.size(),
                static_cast<int>(label.alignment()),
                static_cast<int>(label.textFormat()),
                label.wordWrap(),
                label.isEnabled(),
                label.margin(),
                label.indent(),
                pixelRatio};
}

void LabelShadowEffect::sourceChanged(ChangeFlags)
{
    // With no look stored, the comparison in draw fails, so the next draw renews the picture even
    // if the label compares equal.
    m_look.reset();
}

void LabelShadowEffect::draw(QPainter* painter)
{
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const Look look = lookNow(pixelRatio);
    if (m_look != look) {
        QPoint origin;
        // The padding leaves transparent room for the shadow; without it the blur would be cut at
        // the label's edge.
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &origin, PadToEffectiveBoundingRect);
        if (source.isNull()) {
            // Nothing could be grabbed, so the label is drawn plain and m_look stays as it was,
            // which lets a later draw try again.
            drawSource(painter);
            return;
        }
        const QImage text = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_picture = QImage(text.size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(text.devicePixelRatio());
        m_picture.fill(Qt::transparent);
        QPainter compose(&m_picture);
        // The shadow goes down first so that the text lies over it.
        compose.drawImage(m_offset, softShadowOf(text, m_colour, m_blurRadius));
        compose.drawImage(QPointF(0, 0), text);
        compose.end();
        m_pictureOrigin = origin;
        m_look = look;
        ++m_picturesMade;
    }
    painter->drawImage(QPointF(m_pictureOrigin), m_picture);
}

} // namespace quellora::ui
