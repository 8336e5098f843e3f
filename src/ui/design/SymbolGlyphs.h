#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <functional>
#include <map>

class QPainter;

namespace quellora::ui::glyphs {

// The kit's symbols are drawn on a 24 x 24 grid: outlines with round caps
// and joins about 2 units wide, the ".fill" forms as solid shapes with their
// marks cut out, so they stay legible from 14 to 24 pixels.
using Glyph = std::function<void(QPainter&, const QColor&)>;
using GlyphTable = std::map<QString, Glyph>;

QPen strokePen(const QColor& colour, qreal width);
// Sets the painter up to draw outlines (no fill) or solid shapes (no outline).
void stroke(QPainter& painter, const QColor& colour, qreal width);
void fill(QPainter& painter, const QColor& colour);
// The area a line of `width` along `path` covers, with round ends; used to
// cut a mark out of a solid shape.
QPainterPath outlineOf(const QPainterPath& path, qreal width);

// The shared shapes more than one family uses.
QPainterPath crescent();
// The round plate of the badge and control symbols.
QPainterPath disc();
QPainterPath speakerBody();
QPainterPath bellBody();
QPainterPath cursorArrowShape();
QPainterPath zee(QPointF topLeft, qreal size);

// Each family adds its drawings to the one table.
void addControlGlyphs(GlyphTable& table);
void addBadgeGlyphs(GlyphTable& table);
void addSkyGlyphs(GlyphTable& table);
void addDeviceGlyphs(GlyphTable& table);

} // namespace quellora::ui::glyphs
