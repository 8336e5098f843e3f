/*
 * Builds the small widgets the editor's cards share. Text and divider colours are set through each
 * widget's palette, and IconButton paints itself from the values it was given, so no style sheet
 * is involved.
 */
#include "ui/editor/EditorControls.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SymbolView.h"
#include "ui/design/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quellora::ui {

QLabel* editorText(const QString& text, qreal size, QFont::Weight weight, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Set before the text, because a label's default format guesses from the content and would
    // render a name containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(uiFont(size, weight));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QWidget* symbolTitle(const QString& symbol, const QString& title, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(symbol, 13, DOV::C::fg1, box));
    row->addWidget(editorText(title, 13, QFont::Normal, DOV::C::fg1, box), 1);
    return box;
}

QWidget* editorDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain child widget does not paint its own background, so without this the palette colour
    // below would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, DOV::C::glassBorder);
    line->setPalette(palette);
    return line;
}

IconButton::IconButton(const QString& symbol, qreal size, qreal symbolSize, const QColor& colour,
                       const QColor& fill, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_size(size), m_symbolSize(symbolSize), m_colour(colour),
      m_fill(fill)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(symbol);
}

void IconButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

// Any fraction of the size is cut off, so 22.5 asks for 22.
QSize IconButton::sizeHint() const { return {static_cast<int>(m_size), static_cast<int>(m_size)}; }

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(continuousRoundedRect(box, 6), m_fill);
    // Centres the symbol whatever size the layout gives the button: a symbol of 15 in a button of
    // 38 starts at 19 - 7.5 = 11.5.
    const QRectF glyph(box.center().x() - m_symbolSize / 2, box.center().y() - m_symbolSize / 2, m_symbolSize,
                       m_symbolSize);
    paintSymbol(painter, m_symbol, glyph, m_colour);
}

} // namespace quellora::ui
