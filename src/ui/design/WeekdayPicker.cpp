/*
 * Lays out seven circles in a row and flips the day whose circle is both pressed and released on.
 * Painting and hit testing share dayRect, and an index there is also an index into
 * weekdayDisplayOrder, so what is drawn and what is clicked stay in step. Only a click emits
 * selectionChanged; setSelection is silent, so the owner can set the days from its handler without
 * starting a loop.
 */
#include "ui/design/WeekdayPicker.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {
constexpr qreal gap = 6;
}

WeekdayPicker::WeekdayPicker(WeekdaySet selection, qreal size, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Days"));
}

void WeekdayPicker::setSelection(WeekdaySet selection)
{
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    update();
}

WeekdaySet WeekdayPicker::toggled(WeekdaySet days, Weekday day)
{
    // erase returns how many entries it removed, so 0 means the day was absent and has to be
    // added.
    if (!days.erase(day))
        days.insert(day);
    return days;
}

QSize WeekdayPicker::sizeHint() const
{
    // Seven circles and the six gaps between them: at size 30 that is 210 + 36 = 246.
    const qreal width = 7 * m_size + 6 * gap;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(m_size))};
}

QRectF WeekdayPicker::dayRect(int index) const
{
    // Centres the row, but never starts left of the widget when it is too narrow. At 266 wide and
    // size 30 the row starts at 10, and index 2 at 10 + 2 * 36 = 82.
    const qreal left = std::max<qreal>(0, (width() - (7 * m_size + 6 * gap)) / 2);
    const qreal top = std::max<qreal>(0, (height() - m_size) / 2);
    return {left + index * (m_size + gap), top, m_size, m_size};
}

int WeekdayPicker::dayAt(QPointF position) const
{
    for (int i = 0; i < 7; ++i) {
        const QRectF circle = dayRect(i);
        const QPointF d = position - circle.center();
        // Compares squared distances with the squared radius, so the gaps and the corners around a
        // circle belong to no day.
        if (d.x() * d.x() + d.y() * d.y() <= (m_size / 2) * (m_size / 2))
            return i;
    }
    return -1;
}

void WeekdayPicker::mousePressEvent(QMouseEvent* event)
{
    m_pressed = dayAt(event->position());
    event->accept();
}

void WeekdayPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is cleared before any return, so it can't carry over to a later release.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed < 0 || dayAt(event->position()) != pressed)
        return;
    const Weekday day = weekdayDisplayOrder[static_cast<std::size_t>(pressed)];
    // Stored before the signal goes out, so a handler that reads selection() sees the new set, and
    // one that calls setSelection has the last word.
    m_selection = toggled(m_selection, day);
    update();
    emit selectionChanged(m_selection);
}

void WeekdayPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(uiFont(0.38 * m_size, QFont::Bold));
    for (int i = 0; i < 7; ++i) {
        const Weekday day = weekdayDisplayOrder[static_cast<std::size_t>(i)];
        const bool on = m_selection.count(day) > 0;
        const QRectF circle = dayRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? DOV::C::accent : withOpacity(secondaryLabel, secondaryLabel.alphaF() * 0.15));
        painter.drawEllipse(circle);
        painter.setPen(on ? QColor(Qt::white) : primaryLabel);
        // front() needs a label that isn't empty.
        const auto label = shortLabel(day);
        painter.drawText(circle, Qt::AlignCenter, QString(QChar::fromLatin1(label.front())));
    }
}

} // namespace quellora::ui
