#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace quellora::ui {

// The glass plate of cards over the sky: dark violet 0x120C22 at `strength`
// opacity, with continuous corners.
void paintSkyGlassPlate(QPainter& painter, const QRectF& rect, qreal radius, qreal strength);
// Its fine rim: a 0.6-point stroke inside the edge, white 0.2 at the top
// fading to 0.05 at the bottom.
void paintSkyGlassRim(QPainter& painter, const QRectF& rect, qreal radius);

// How far a glass plate stands out from what lies behind it.
enum class GlassWeight { regular, strong };
// Whether plain glass lays a faint frost under its fill.
enum class GlassFrost { none, frosted };

// The plain glass of the dark window: a faint frost, a white fill and (drawn
// over the content) a hairline rim.
void paintPlainGlassFill(QPainter& painter, const QRectF& rect, qreal radius, GlassWeight weight, GlassFrost frost);
void paintPlainGlassRim(QPainter& painter, const QRectF& rect, qreal radius);

// Whether `widget` sits on a sky screen: some ancestor (or itself) carries the
// "skyCards" property set to true, as SkyScreen does.
bool isOverSky(const QWidget* widget);
void setSkyCards(QWidget* widget, bool skyCards);

} // namespace quellora::ui
