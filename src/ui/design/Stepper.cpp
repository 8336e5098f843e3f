/*
 * Draws a minus or plus button and builds the row that sets two of them after a label. A click
 * runs stepBy(), which works out the next number within the limits and hands it to the callback
 * without storing it. The number and the button states change in show(), so the owner answers the
 * callback by calling show() with the value it accepted. Until the first show() the number is 0.
 */
#include "ui/design/Stepper.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

StepButton::StepButton(int direction, QWidget* parent) : QAbstractButton(parent), m_direction(direction)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(direction < 0 ? QStringLiteral("Decrement") : QStringLiteral("Increment"));
    setFixedSize(sizeHint());
}

void StepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide border on pixel centres and inside the widget: 26 by 22
    // becomes 25 by 21.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(DOV::C::glassBorder, 1));
    painter.setBrush(isDown() ? DOV::C::glass3 : DOV::C::glass2);
    painter.drawRoundedRect(bounds, 6, 6);
    const QPointF centre = bounds.center();
    paintSymbol(painter, m_direction < 0 ? QStringLiteral("minus") : QStringLiteral("plus"),
                QRectF(centre - QPointF(6, 6), QSizeF(12, 12)), isEnabled() ? DOV::C::fg1 : DOV::C::fg4);
}

DOVStepper::DOVStepper(std::int64_t lowest, std::int64_t highest, std::int64_t step, qreal labelSize,
                       std::function<void(std::int64_t)> changed, QWidget* parent)
    : QWidget(parent), m_lowest(lowest), m_highest(highest), m_step(step), m_changed(std::move(changed))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Plain text: a label may carry the user's words.
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    styleLabel(m_label, uiFont(labelSize), DOV::C::fg1);
    row->addWidget(m_label, 1);
    m_down = new StepButton(-1, this);
    m_up = new StepButton(+1, this);
    row->addWidget(m_down);
    row->addWidget(m_up);
    connect(m_down, &QAbstractButton::clicked, this, [this] { stepBy(-1); });
    connect(m_up, &QAbstractButton::clicked, this, [this] { stepBy(+1); });
}

void DOVStepper::show(const QString& label, std::int64_t value)
{
    m_value = value;
    m_label->setText(label);
    m_down->setEnabled(value > m_lowest);
    m_up->setEnabled(value < m_highest);
}

void DOVStepper::stepBy(int direction)
{
    // The last step may be shorter: from 8 with a step of 5 and a highest of 10, 13 is clamped to
    // 10. At an end the result equals m_value, so nothing is reported.
    const auto next = std::clamp(m_value + direction * m_step, m_lowest, m_highest);
    if (next != m_value && m_changed)
        m_changed(next);
}

} // namespace quellora::ui
