#pragma once

#include "core/companion/MenuBarMood.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace quellora::ui {

// The program's window and taskbar icon: the companion on the window's dark
// plate; `wilted` shows it neglected, for the taskbar while the garden wilts.
QIcon applicationIcon(bool wilted = false);

// The icon's picture drawn at one size, `side` pixels square.
QPixmap applicationIconPicture(bool wilted, int side);

// The tray's picture of the companion at a stage and mood: its menu-bar
// glyph in the companion's gold inside a dark rim. Tray hosts on Linux ignore
// template images and do not reliably tell the panel's colour, so the
// picture reads on dark and light panels alike. It offers the glyph's three
// scales (18 points high at 1x, 2x and 3x) and draws itself afresh at any
// other size a host asks for.
QIcon trayIcon(int stage, MenuBarMood mood);

// One picture of it, `pixels` in size: the glyph as large as fits with its
// rim, centred.
QImage trayGlyphImage(int stage, MenuBarMood mood, QSize pixels);

// How many pixels of `image`, laid over a panel of the colour `panel`, stand
// clearly apart from it.
int pixelsReadableOn(const QImage& image, const QColor& panel);

} // namespace quellora::ui
