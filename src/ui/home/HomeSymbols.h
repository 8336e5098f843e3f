#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// The symbols of the home screen and its rows that the kit does not draw,
// on the kit's 24 x 24 grid; any other name goes to the kit's paintSymbol.
void paintHomeSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);

} // namespace quellora::ui
