/*
 * Paints a vertical gradient sky with a radial glow over it, and a widget that keeps the result as
 * an image. Setting a model only stores it and asks for a repaint. The paint event then compares
 * the kept image's size, pixel ratio and model with the current ones, redraws it if one differs,
 * and copies the exposed region to the screen.
 */
#include "ui/design/DawnBackground.h"

#include "core/design/DawnSky.h"
#include "ui/design/Dov.h"
#include "ui/design/ImageBands.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace quellora::ui {

void paintDawnBackground(QPainter& painter, const DawnBackgroundModel& model, const QRectF& rect)
{
    static constexpr QColor stops[7] = {colorFromHex(0x0A0716), colorFromHex(0x1A0E2E), colorFromHex(0x3A1B4C),
                                        colorFromHex(0x6B3A6E), colorFromHex(0xC66050), colorFromHex(0xFF9A4D),
                                        colorFromHex(0xFFD27A)};
    painter.save();
    const auto locations = design::dawnStopLocations(model.progress);
    QLinearGradient linear(rect.topLeft(), rect.bottomLeft());
    // QGradient ignores a stop outside 0 to 1, so each location is clamped first. Where several
    // end up at the same place, the last colour set there stays.
    for (std::size_t i = 0; i < locations.size(); ++i)
        linear.setColorAt(std::clamp(locations[i], 0.0, 1.0), stops[i]);
    painter.setOpacity(std::clamp(design::dawnLinearOpacity(model.progress), 0.0, 1.0));
    painter.fillRect(rect, linear);

    const auto glowOpacity = design::dawnGlowOpacities(model.intensity);
    if (glowOpacity[0] > 0) {
        const auto centre = design::dawnGlowCentre(model.progress);
        QRadialGradient glow(QPointF(rect.left() + centre.x * rect.width(), rect.top() + centre.y * rect.height()),
                             design::dawnGlowRadius);
        glow.setColorAt(0, withOpacity(colorFromHex(0xFFF0B4), glowOpacity[0]));
        glow.setColorAt(1.0 / 3, withOpacity(colorFromHex(0xFFB464), glowOpacity[1]));
        glow.setColorAt(2.0 / 3, withOpacity(DOV::C::coral, glowOpacity[2]));
        glow.setColorAt(1, Qt::transparent);
        // The glow's colours carry their own opacities; the painter opacity set for the gradient
        // would fade them a second time.
        painter.setOpacity(1);
        painter.fillRect(rect, glow);
    }
    painter.restore();
}

DOVDawnBackground::DOVDawnBackground(DawnBackgroundModel model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void DOVDawnBackground::setModel(DawnBackgroundModel model)
{
    m_model = model;
    update();
}

void DOVDawnBackground::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_painted.size() != pixels || m_painted.devicePixelRatio() != ratio
        || m_paintedModel.progress != m_model.progress || m_paintedModel.intensity != m_model.intensity) {
        m_painted = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that it draws in points: a 300 by 200 widget at ratio
        // 1.5 fills all 450 by 300 pixels.
        m_painted.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, which would show through wherever the sky is
        // translucent.
        m_painted.fill(Qt::transparent);
        QPainter sky(&m_painted);
        paintDawnBackground(sky, m_model, rect());
        m_paintedModel = m_model;
    }
    QPainter painter(this);
    drawImageInBands(painter, QPointF(0, 0), m_painted, event->region());
}

} // namespace quellora::ui
