#pragma once

#include "core/companion/MenuBarMood.h"

#include <QIcon>
#include <QImage>

class QPainter;
class QRectF;

namespace quellora::ui {

// A simple drawn sun standing in for the companion in the tray until the
// companion's own drawing exists: it grows rays with the stage, closes its
// eyes when asleep and droops when wilted.
void paintStatusGlyph(QPainter& painter, const QRectF& rect, int stage, MenuBarMood mood);
QIcon statusGlyphIcon(int stage, MenuBarMood mood);

// The program's window and taskbar icon.
QIcon applicationIcon();

} // namespace quellora::ui
