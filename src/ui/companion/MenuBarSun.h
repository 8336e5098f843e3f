#pragma once

#include "core/companion/MenuBarMood.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>

#include <vector>

class QPainter;

namespace quellora::ui {

// The companion's own small glyph for the tray, 18 points high (22 wide at
// the orbit stage, 18 otherwise), with its face cut out as holes. Only its
// alpha carries the drawing; Linux trays ignore template images, so the tray
// draws it in colour (ui/shell/StatusGlyph.h).

// Paints the glyph in black into a painter whose user space is in points,
// origin top left; stage any value (drawn as the nearest of 0...7).
void paintMenuBarSun(QPainter& painter, int stage, MenuBarMood mood, double width);

// The glyph at a scale (1, 2 or 3 pixels a point) in `tint`, with that
// device pixel ratio.
QImage menuBarSunImage(int stage, MenuBarMood mood, int scale, const QColor& tint);

// The three scales together; at least one representation even when some
// scale cannot be made.
QIcon menuBarSunIcon(int stage, MenuBarMood mood, const QColor& tint);

} // namespace quellora::ui
