#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QIcon;
class QPainter;

namespace quellora::ui {

// The interface's symbols, drawn by the program from simple shapes and named
// by the keys the screens use ("bell.fill", "chevron.right", ...). The glyph
// is fitted in the square centred in `rect`. A name without a drawing shows a
// small filled disc, so a screen never shows an empty gap.
void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);

// Whether `name` has a drawing of its own.
bool hasSymbol(const QString& name);

// The symbol as an icon of `size` pixels square, for menus and the like.
QIcon symbolIcon(const QString& name, int size, const QColor& colour);

} // namespace quellora::ui
