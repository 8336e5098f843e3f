#pragma once

#include "core/model/Weekday.h"

#include <QWidget>

namespace quellora::ui {

// Seven round day buttons, Monday first whatever the system's first day of
// the week, labelled M T W T F S S, that edit a set of days: a tap adds the
// day or takes it out. The set may become empty; what that means is the
// caller's business. The caller owns the set: it hears every change and may
// set it back from its side.
class WeekdayPicker : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayPicker(WeekdaySet selection = {}, qreal size = 30, QWidget* parent = nullptr);

    const WeekdaySet& selection() const { return m_selection; }
    void setSelection(WeekdaySet selection);
    qreal buttonSize() const { return m_size; }
    // The circle of the day at `index` of the display order.
    QRectF dayRect(int index) const;

    // `days` with `day` added, or taken out when it was there.
    static WeekdaySet toggled(WeekdaySet days, Weekday day);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectionChanged(const quellora::WeekdaySet& selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int dayAt(QPointF position) const;

    WeekdaySet m_selection;
    qreal m_size;
    int m_pressed = -1;
};

} // namespace quellora::ui
