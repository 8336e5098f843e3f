/*
 * Paints a dark capsule with a faint rim, and puts it behind the text of a label. ChipLabel
 * reserves room for the round ends through its contents margins, which depend on the font and are
 * worked out again when it changes.
 */
#include "ui/design/TextChip.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

void paintTextChip(QPainter& painter, const QRectF& chip)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::black, textChipOpacity));
    painter.drawPath(capsule(chip));
    painter.setPen(QPen(whiteAt(0.12), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 0.5 wide line, so the rim stays wholly inside the chip.
    painter.drawPath(capsule(chip.adjusted(0.25, 0.25, -0.25, -0.25)));
    painter.restore();
}

ChipLabel::ChipLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    fitMargins();
}

void ChipLabel::fitMargins()
{
    const qreal height = QFontMetricsF(font()).height() + 2 * textChipBleed;
    const int bleed = static_cast<int>(std::ceil(textChipBleed));
    const int end = static_cast<int>(std::ceil(height / 2));
    setContentsMargins(end, bleed, end, bleed);
}

void ChipLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitMargins();
}

void ChipLabel::paintEvent(QPaintEvent* event)
{
    {
        // This painter must be gone before QLabel paints the text, as a widget takes only one
        // active painter at a time.
        QPainter painter(this);
        paintTextChip(painter, QRectF(rect()));
    }
    QLabel::paintEvent(event);
}

} // namespace quellora::ui
