/*
 * Shows one symbol by handing its stored name and colour to paintSymbol at each paint, so a new
 * colour needs only a repaint.
 */
#include "ui/design/SymbolView.h"

#include "ui/design/Symbols.h"

#include <QPainter>

#include <cmath>

namespace quellora::ui {

SymbolView::SymbolView(const QString& name, qreal size, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_name(name), m_colour(colour)
{
    // Rounded up to whole pixels: a size of 16.5 gives a 17 pixel square, which the symbol then
    // fills.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SymbolView::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSymbol(painter, m_name, rect(), m_colour);
}

} // namespace quellora::ui
