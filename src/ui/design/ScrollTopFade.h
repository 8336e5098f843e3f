#pragma once

class QScrollArea;

namespace quellora::ui {

// Scrolled content fades out towards the top edge of `scroll`, where a fixed
// header sits, instead of being cut off there with a hard edge. Before any
// scrolling nothing fades, so the first card shows whole.
void fadeUnderTopEdge(QScrollArea* scroll);

// How far the fade reaches into the scroll area, in points.
inline constexpr int topFadeHeight = 28;

} // namespace quellora::ui
