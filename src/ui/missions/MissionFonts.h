#pragma once

#include <QFont>

namespace quellora::ui {

// Faces the missions need beside the kit's: the typing phrase is set in a
// serif, the math entry in a monospaced face.
QFont serifFont(qreal size, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(qreal size, QFont::Weight weight = QFont::Normal);

} // namespace quellora::ui
