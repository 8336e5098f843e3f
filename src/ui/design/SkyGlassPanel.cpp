/*
 * Draws the plate in the panel's own paint event and hands the rim to a SurfaceRim that calls
 * back.
 */
#include "ui/design/SkyGlassPanel.h"

#include "ui/design/SkyGlass.h"
#include "ui/design/SurfaceRim.h"

#include <QPainter>

namespace quellora::ui {

SkyGlassPanel::SkyGlassPanel(qreal cornerRadius, qreal strength, QWidget* parent)
    : QWidget(parent), m_radius(cornerRadius), m_strength(strength)
{
    // The callback reads m_radius through `this`, so it must not outlive the panel.
    new SurfaceRim(this, [this](QPainter& painter, const QRectF& rect) { paintSkyGlassRim(painter, rect, m_radius); });
}

void SkyGlassPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSkyGlassPlate(painter, rect(), m_radius, m_strength);
}

} // namespace quellora::ui
