#pragma once

#include <QFont>

namespace quellora::ui {

// The interface's sans-serif: Inter when it is installed (Debian's
// fonts-inter), else the system's default sans-serif. Sizes are in the kit's
// points, which are logical pixels, so text has the same size on screen and
// in offscreen images.
QFont uiFont(qreal size, QFont::Weight weight = QFont::Normal);

// A rounded face for playful glyphs (the dozing "z"); falls back to uiFont.
QFont roundedFont(qreal size, QFont::Weight weight = QFont::Normal);

// The kit's eyebrow style: 10.5 points bold, upper case, tracking 1.5 (a
// screen drawn smaller may ask for a larger size that keeps it readable).
inline constexpr qreal eyebrowSize = 10.5;
QFont eyebrowFont(qreal size = eyebrowSize);

// Whether the preferred family was found.
bool preferredFontAvailable();

} // namespace quellora::ui
