/*
 * Draws a card in two parts, the plate in paintEvent and the edge in the rim's callback. Both ask
 * at paint time whether the card is over the sky, so neither keeps a look chosen at construction.
 */
#include "ui/design/GlassCard.h"

#include "ui/design/SkyGlass.h"
#include "ui/design/SurfaceRim.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quellora::ui {

DOVGlass::DOVGlass(qreal radius, GlassWeight weight, QWidget* content, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_weight(weight)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Must exist before setContent runs, which calls follow() on it.
    m_rim = new SurfaceRim(this, [this](QPainter& painter, const QRectF& rect) {
        if (isOverSky(this))
            paintSkyGlassRim(painter, rect, effectiveRadius());
        else
            paintPlainGlassRim(painter, rect, effectiveRadius());
    });
    if (content)
        setContent(content);
}

void DOVGlass::setContent(QWidget* content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deletion waits for the event loop, so the old content may be replaced from one of its
        // own signals.
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content)
        layout()->addWidget(m_content);
    m_rim->follow();
}

void DOVGlass::setWeight(GlassWeight weight)
{
    m_weight = weight;
    update();
}

qreal DOVGlass::effectiveRadius() const
{
    // Over the sky a radius of 12 is drawn as 18, while 20 stays 20.
    return isOverSky(this) ? std::max<qreal>(m_radius, 18) : m_radius;
}

void DOVGlass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (isOverSky(this))
        paintSkyGlassPlate(painter, area, effectiveRadius(), m_weight == GlassWeight::strong ? 0.85 : 0.72);
    else
        paintPlainGlassFill(painter, area, m_radius, m_weight, GlassFrost::frosted);
}

} // namespace quellora::ui
