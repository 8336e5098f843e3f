/*
 * Paints two companion widgets: a square showing one stage, and a plate warning that the stage can
 * slip back. A hidden stage goes through the same figure painting as a visible one, but as a faint
 * silhouette under a question mark. The warning wraps its text, so its height depends on its
 * width; measuring and painting share warningFont and warningTextRect and have to keep doing so,
 * or the text would no longer fit the plate.
 */
#include "ui/companion/CompanionForms.h"

#include "ui/companion/DuzavPainting.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/FadedLayer.h"
#include "ui/design/Fonts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quellora::ui {

namespace {

const QString warningText = QStringLiteral("Miss more mornings and it slips back a stage.");
const QColor warningAmber = colorFromHex(0xFFB454);
constexpr int warningMaxWidth = 360;
constexpr int iconSize = 12;
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 9;
constexpr int iconGap = 8;

QFont warningFont()
{
    return uiFont(12);
}

// The text starts right of the icon, at x = 12 + 12 + 8 = 32. At the full width of 360 it gets 360
// - 24 - 12 - 8 = 316; below 45 the result is held at 1, so the rectangle never turns empty or
// negative.
QRect warningTextRect(int width, int height)
{
    const int inner = std::min(width, warningMaxWidth) - 2 * horizontalPadding - iconSize - iconGap;
    return {horizontalPadding + iconSize + iconGap, verticalPadding, std::max(inner, 1), height};
}

} // namespace

CompanionForm::CompanionForm(int stage, bool hidden, int size, QWidget* parent)
    : QWidget(parent), m_stage(stage), m_hidden(hidden)
{
    setFixedSize(size, size);
    // The name keeps the stage number of a hidden form to itself. Stages count from 0 in code and
    // from 1 here, so stage 7 reads as 8 of 8.
    if (hidden)
        setAccessibleName(QStringLiteral("A form you have not reached yet"));
    else
        setAccessibleName(QString::fromLatin1("Companion, stage %1 of 8").arg(stage + 1));
}

void CompanionForm::paintEvent(QPaintEvent*)
{
    Duzav duzav;
    duzav.stage = m_stage;
    duzav.fills = true;
    duzav.silhouette = m_hidden;
    QPainter painter(this);
    const QRectF square(rect());
    if (!m_hidden) {
        paintDuzav(painter, duzav, square, 0);
        return;
    }
    // One flat silhouette: parts faded one by one would show where they overlap.
    paintFaded(painter, square, 0.14, [&](QPainter& figure) { paintDuzav(figure, duzav, square, 0); });
    QFont mark = roundedFont(0.3 * width(), QFont::Black);
    painter.setFont(mark);
    painter.setPen(DOV::C::fg3);
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}

DecayWarning::DecayWarning(QWidget* parent) : QWidget(parent)
{
    // Spelled out apart from warningText, so a change of wording has to be made in both places.
    setAccessibleName(QStringLiteral("Warning: miss more mornings and it slips back a stage."));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth; without it a narrow plate would not grow for its extra
    // lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(warningMaxWidth);
}

int DecayWarning::heightForWidth(int width) const
{
    const QFontMetrics metrics(warningFont());
    // The height of 10000 only leaves room for wrapping; the width is what counts here.
    const QRect text = warningTextRect(width, 10000);
    const int textHeight = metrics.boundingRect(QRect(0, 0, text.width(), 10000), Qt::TextWordWrap, warningText).height();
    // One line of 15 gives max(15, 12) + 18 = 33; the icon sets the least height, 30.
    return std::max(textHeight, iconSize) + 2 * verticalPadding;
}

QSize DecayWarning::sizeHint() const
{
    return {warningMaxWidth, heightForWidth(warningMaxWidth)};
}

void DecayWarning::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the border of width 1 stays inside the widget and falls on whole
    // pixels.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(plate, 14);
    painter.fillPath(shape, withOpacity(warningAmber, 0.12));
    painter.strokePath(shape, QPen(withOpacity(warningAmber, 0.28), 1));

    // The warning triangle with its exclamation mark cut out.
    const QRectF icon(horizontalPadding, verticalPadding + 1, iconSize, iconSize);
    QPainterPath triangle;
    triangle.moveTo(icon.center().x(), icon.top());
    triangle.lineTo(icon.right(), icon.bottom());
    triangle.lineTo(icon.left(), icon.bottom());
    triangle.closeSubpath();
    QPainterPath mark;
    // The icon spans 10 to 22 vertically, so the stem runs from 13.6 to 18.2 and the dot from 19.1
    // to 21.1, leaving a gap between them.
    mark.addRoundedRect(QRectF(icon.center().x() - 0.9, icon.top() + 3.6, 1.8, 4.6), 0.9, 0.9);
    mark.addEllipse(QPointF(icon.center().x(), icon.bottom() - 1.9), 1.0, 1.0);
    QPainterPathStroker round;
    round.setWidth(1.6);
    round.setJoinStyle(Qt::RoundJoin);
    // Adding the stroke rounds the corners and widens the triangle by 0.8 on each side; the mark
    // is subtracted last, so the plate shows through it.
    painter.fillPath((triangle + round.createStroke(triangle)).subtracted(mark), warningAmber);

    painter.setFont(warningFont());
    painter.setPen(DOV::C::fg2);
    painter.drawText(warningTextRect(width(), height() - 2 * verticalPadding), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     warningText);
}

} // namespace quellora::ui
