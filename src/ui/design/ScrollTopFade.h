#pragma once

#include <functional>

class QPainter;
class QScrollArea;
class QWidget;

namespace quellora::ui {

// Paints, in `widget`'s coordinates, what the screen shows behind it.
using BackdropPainter = std::function<void(QPainter& painter, const QWidget& widget)>;

// Scrolled content fades out towards the top edge of `scroll`, where a fixed
// header sits, instead of being cut off there with a hard edge: a strip along
// that edge lays the backdrop over the content, opaque at the edge and clear
// `topFadeHeight` points below it (or as far as the content has moved up, so
// the first card shows whole before any scrolling). The strip is one small picture, kept while it
// neither moves nor changes size, so content animating under it costs no more
// than before.
void fadeUnderTopEdge(QScrollArea* scroll, BackdropPainter paintBackdrop);

// How far the fade reaches into the scroll area, in points.
inline constexpr int topFadeHeight = 28;

} // namespace quellora::ui
