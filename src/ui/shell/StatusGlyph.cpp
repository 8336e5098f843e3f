#include "ui/shell/StatusGlyph.h"

#include "ui/design/Dov.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

void paintStatusGlyph(QPainter& painter, const QRectF& rect, int stage, MenuBarMood mood)
{
    stage = std::clamp(stage, 0, 7);
    const double side = std::min(rect.width(), rect.height());
    const bool drooping = mood != MenuBarMood::awake;
    const double droop = mood == MenuBarMood::wilted ? 0.10 : (drooping ? 0.06 : 0.0);
    const QPointF centre(rect.center().x(), rect.center().y() + side * droop);
    const double body = side * (0.22 + 0.01 * stage);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = mood == MenuBarMood::wilted ? DOV::C::amberText : DOV::C::orange;

    // Rays: none for the seed, more as the companion grows; shorter when not awake.
    const int rays = stage == 0 ? 0 : 4 + stage * 2;
    const double rayLength = side * (drooping ? 0.09 : 0.14);
    painter.setPen(QPen(ink, std::max(1.0, side * 0.07), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / rays - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF from = centre + direction * (body + side * 0.05);
        painter.drawLine(from, from + direction * rayLength);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(centre, body, body);

    // The face, cut out of the body.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, std::max(1.0, side * 0.06), Qt::SolidLine, Qt::RoundCap));
    const double eyeDx = body * 0.38;
    const double eyeY = centre.y() - body * 0.1;
    if (mood == MenuBarMood::awake) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(centre.x() - eyeDx, eyeY), body * 0.13, body * 0.13);
        painter.drawEllipse(QPointF(centre.x() + eyeDx, eyeY), body * 0.13, body * 0.13);
    } else {
        const double half = body * 0.16;
        const double tilt = mood == MenuBarMood::wilted ? body * 0.08 : 0.0;
        painter.drawLine(QPointF(centre.x() - eyeDx - half, eyeY - tilt), QPointF(centre.x() - eyeDx + half, eyeY + tilt));
        painter.drawLine(QPointF(centre.x() + eyeDx - half, eyeY + tilt), QPointF(centre.x() + eyeDx + half, eyeY - tilt));
    }
    painter.restore();
}

QIcon statusGlyphIcon(int stage, MenuBarMood mood)
{
    QIcon icon;
    for (const int size : {16, 22, 32, 44, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintStatusGlyph(painter, QRectF(0, 0, size, size), stage, mood);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {32, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DOV::C::bgWindow);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        paintStatusGlyph(painter, QRectF(size * 0.12, size * 0.1, size * 0.76, size * 0.76), 4, MenuBarMood::awake);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quellora::ui
