/*
 * Draws a sun disc whose brightness follows the mood, and chooses between it and the widget a
 * factory makes. The disc asks its look source again on each paint and keeps no copy of the
 * answer.
 */
#include "ui/missions/MissionCompanion.h"

#include "ui/design/Dov.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace quellora::ui {

SunDiscCompanion::SunDiscCompanion(CompanionLookSource look, QWidget* parent) : QWidget(parent), m_look(std::move(look))
{
    // Mouse events pass through to the widget below, so the disc can't swallow a press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SunDiscCompanion::paintEvent(QPaintEvent*)
{
    const CompanionLook look = m_look ? m_look() : CompanionLook{};
    // This one factor dims both halo and disc: asleep gives a disc opacity of 0.55 + 0.45 * 0.45 =
    // 0.7525, waking 0.8875.
    const qreal glow = look.mood == CompanionLook::Mood::asleep   ? 0.45
                       : look.mood == CompanionLook::Mood::waking ? 0.75
                                                                  : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QPointF centre = area.center();
    const qreal side = std::min(area.width(), area.height());

    // A soft halo, then the disc: hot at the heart, coral at the rim.
    QRadialGradient halo(centre, side * 0.5);
    halo.setColorAt(0.55, withOpacity(DOV::C::gold, 0.35 * glow));
    halo.setColorAt(1.0, withOpacity(DOV::C::gold, 0.0));
    painter.fillRect(area, halo);

    const qreal radius = side * 0.34;
    QRadialGradient disc(centre - QPointF(radius * 0.25, radius * 0.3), radius * 1.3);
    disc.setColorAt(0, colorFromHex(0xFFE9B0));
    disc.setColorAt(0.55, DOV::C::gold);
    disc.setColorAt(1, DOV::C::coral);
    painter.setOpacity(0.55 + 0.45 * glow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
}

QWidget* makeCompanion(const CompanionFactory& factory, CompanionLookSource look, QWidget* parent)
{
    if (factory) {
        // The look is copied here, not moved, because a factory that returns null leaves the
        // fallback below still needing it.
        if (QWidget* companion = factory(look, parent))
            return companion;
    }
    return new SunDiscCompanion(std::move(look), parent);
}

} // namespace quellora::ui
