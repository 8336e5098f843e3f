#pragma once

class QPainter;
class QRectF;
class QWidget;

namespace quellora::ui {

// The main window's backdrop: the window colour with a faint orange glow from
// the top-right corner and a faint violet one from the bottom-left.
void paintRootBackground(QPainter& painter, const QRectF& rect);

// The widget the backdrop is painted over (the root view), so that a widget
// inside it can paint the part behind itself: paintRootBackgroundBehind().
void markRootBackdrop(QWidget* widget);
// Paints, in `widget`'s coordinates, the part of the backdrop that lies behind
// it: the backdrop of its nearest marked ancestor, else of its window.
void paintRootBackgroundBehind(QPainter& painter, const QWidget& widget);

// Radii of the two glows, in points.
inline constexpr double upperGlowRadius = 720.0;
inline constexpr double lowerGlowRadius = 640.0;

} // namespace quellora::ui
