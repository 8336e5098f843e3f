#pragma once

class QPainter;
class QRectF;

namespace quellora::ui {

// The main window's backdrop: the window colour with a faint orange glow from
// the top-right corner and a faint violet one from the bottom-left.
void paintRootBackground(QPainter& painter, const QRectF& rect);

// Radii of the two glows, in points.
inline constexpr double upperGlowRadius = 720.0;
inline constexpr double lowerGlowRadius = 640.0;

} // namespace quellora::ui
