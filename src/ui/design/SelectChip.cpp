/*
 * Draws a capsule button whose size comes from its title and optional symbol, and whose colours
 * come from a flag the caller sets. A click runs the caller's action and leaves the flag alone, so
 * the look changes only once setSelected is called. Measuring and painting share the same font and
 * paddings and have to stay in step.
 */
#include "ui/design/SelectChip.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {
constexpr qreal sidePadding = 12;
constexpr qreal verticalPadding = 8;
constexpr qreal symbolSize = 11;
constexpr qreal symbolGap = 5;

QFont chipFont()
{
    return uiFont(13, QFont::DemiBold);
}
} // namespace

SelectChip::SelectChip(const QString& title, const QString& systemImage, bool selected, std::function<void()> action,
                       QWidget* parent)
    : QAbstractButton(parent), m_systemImage(systemImage), m_selected(selected)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(title);
    // An empty function would throw when called, so it is not connected at all. The button is the
    // connection's context, which ends the connection with it.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void SelectChip::setSelected(bool selected)
{
    // Setting the same value again costs no repaint, and setting a new one does not run the
    // action.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize SelectChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // A title 40 points wide with a symbol needs 24 + 40 + 16 = 80 points; without the symbol, 64.
    // Fractions are rounded up so that the title still fits.
    qreal width = 2 * sidePadding + metrics.horizontalAdvance(text());
    if (!m_systemImage.isEmpty())
        width += symbolSize + symbolGap;
    const qreal height = 2 * verticalPadding + std::max(metrics.height(), symbolSize);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void SelectChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // The faint fill scales the alpha the label colour already has: an alpha of 0.5 becomes 0.075.
    const QColor fill = m_selected ? DOV::C::accent : withOpacity(secondaryLabel, secondaryLabel.alphaF() * 0.15);
    painter.fillPath(capsule(area), fill);

    const QColor ink = m_selected ? QColor(Qt::white) : primaryLabel;
    qreal x = sidePadding;
    if (!m_systemImage.isEmpty()) {
        paintSymbol(painter, m_systemImage, QRectF(x, area.center().y() - symbolSize / 2, symbolSize, symbolSize), ink);
        x += symbolSize + symbolGap;
    }
    painter.setFont(chipFont());
    painter.setPen(ink);
    // In the chip of 80 points the text starts at 28 and gets 80 - 28 - 12 + 1 = 41 points, one
    // more than it measured.
    painter.drawText(QRectF(x, 0, area.width() - x - sidePadding + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

} // namespace quellora::ui
