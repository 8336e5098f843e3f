/*
 * Looks up a symbol's drawing by name and paints it, either straight into a rectangle or into a
 * pixmap for an icon. Both ways go through paintSymbol, which maps the 24-unit grid onto the
 * target and shields the caller's painter from the pen and brush changes the drawings make.
 */
#include "ui/design/Symbols.h"

#include "ui/design/SymbolGlyphs.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace quellora::ui {

namespace {

const glyphs::GlyphTable& table()
{
    // Built on first use and then shared by every lookup.
    static const glyphs::GlyphTable all = [] {
        glyphs::GlyphTable built;
        glyphs::addControlGlyphs(built);
        glyphs::addBadgeGlyphs(built);
        glyphs::addSkyGlyphs(built);
        glyphs::addDeviceGlyphs(built);
        return built;
    }();
    return all;
}

} // namespace

bool hasSymbol(const QString& name)
{
    return table().count(name) > 0;
}

void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scaling, so it is in the caller's units. A 40 x 24 rect at the
    // origin gives a side of 24 and a shift of 8 to the right.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    const auto found = table().find(name);
    if (found != table().end()) {
        found->second(painter, colour);
    } else {
        glyphs::fill(painter, colour);
        painter.drawEllipse(QRectF(8, 8, 8, 8));
    }
    painter.restore();
}

QIcon symbolIcon(const QString& name, int size, const QColor& colour)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At a ratio of 2, size 16 makes a 32 x 32 pixel pixmap that the painter still addresses as 16
    // x 16.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, name, QRectF(0, 0, size, size), colour);
    painter.end();
    return QIcon(pixmap);
}

} // namespace quellora::ui
