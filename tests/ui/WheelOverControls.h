#pragma once

#include "ui/editor/WheelColumn.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace quellora::ui::uitest {

inline bool takesTheWheel(const QWidget* widget)
{
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const WheelColumn*>(widget);
}

// One notch of the mouse wheel, down, at `point` of `widget`, delivered to
// the innermost widget there as the window system would.
inline void wheelDownAt(QWidget* widget, QPoint point)
{
    QWidget* target = widget->childAt(point);
    if (!target)
        target = widget;
    else
        point = target->mapFrom(widget, point);
    QWheelEvent wheel(QPointF(point), QPointF(target->mapToGlobal(point)), QPoint(0, 0), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only the window system's wheel goes on to the parents of a widget that
    // leaves it, and sendEvent() would take that for its own.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

inline QRect shownIn(const QWidget* control, const QWidget* viewport)
{
    return QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()) & viewport->rect();
}

inline bool isTimeWheel(const QWidget* widget)
{
    return qobject_cast<const WheelColumn*>(widget) != nullptr;
}

// A point of the viewport over no time wheel, as near its centre as there is
// one; the centre when every point is over one.
inline QPoint pointOverNoTimeWheel(QWidget* viewport)
{
    const QRect area = viewport->rect();
    for (int step = 0; step < area.height() / 2; step += 8)
        for (const int y : {area.center().y() - step, area.center().y() + step}) {
            const QPoint point(area.center().x(), y);
            if (!isTimeWheel(viewport->childAt(point)))
                return point;
        }
    return area.center();
}

// What the wheel did on its way down a page.
struct WheelWalk {
    int controls = 0;
    // Each time wheel the wheel passed over, with the selected row it had.
    std::vector<std::pair<const WheelColumn*, int>> timeWheels;
};

// Scrolls `scroll`'s page from its top to its bottom with the wheel turned
// over its value controls (sliders, spin boxes, menus, time wheels), as a
// hand would while the pointer rests on whatever passes under it: each notch
// goes over the highest control not yet passed over, else over a place in
// view that is no time wheel. A notch over a time wheel turns that wheel by
// one row and leaves the page where it was; every other notch must move the
// page on until its end. There, the wheel turns once more over each control
// not yet passed over. Every control of the page is passed over.
inline WheelWalk wheelDownTheWholePageOverItsControls(QScrollArea& scroll)
{
    QScrollBar* bar = scroll.verticalScrollBar();
    bar->setValue(0);
    QApplication::processEvents();
    QWidget* viewport = scroll.viewport();
    QList<QWidget*> controls;
    for (QWidget* widget : scroll.widget()->findChildren<QWidget*>())
        if (takesTheWheel(widget) && widget->isVisibleTo(&scroll))
            controls.push_back(widget);
    WheelWalk walk;
    walk.controls = static_cast<int>(controls.size());
    QSet<const QWidget*> passed;
    const auto nextUnpassed = [&] {
        QWidget* best = nullptr;
        for (QWidget* control : controls) {
            const QRect shown = shownIn(control, viewport);
            if (shown.isEmpty() || passed.contains(control))
                continue;
            if (!best || shown.top() < shownIn(best, viewport).top())
                best = control;
        }
        return best;
    };
    // One notch over `control`: a time wheel turns one row and holds the
    // page, anything else lets the page scroll.
    const auto notchOver = [&](QWidget* control) {
        passed.insert(control);
        const int before = bar->value();
        auto* wheel = qobject_cast<WheelColumn*>(control);
        const double position = wheel ? wheel->model().position() : 0;
        if (wheel)
            walk.timeWheels.emplace_back(wheel, wheel->index());
        wheelDownAt(viewport, shownIn(control, viewport).center());
        QApplication::processEvents();
        if (!wheel)
            return bar->value() > before;
        const auto& spec = wheel->model().spec();
        const double turned = spec.loop ? position + 1 : std::min(position + 1, double(spec.count - 1));
        EXPECT_DOUBLE_EQ(wheel->model().position(), turned) << "a notch over a time wheel turns it by one row";
        EXPECT_EQ(bar->value(), before) << "a notch over a time wheel leaves the page where it was";
        return true;
    };
    for (int notch = 0; notch < 400 && bar->value() < bar->maximum(); ++notch) {
        if (QWidget* under = nextUnpassed()) {
            if (isTimeWheel(under)) {
                notchOver(under);
                continue;
            }
            const bool moved = notchOver(under);
            EXPECT_TRUE(moved) << "the page stopped over a " << under->metaObject()->className() << " "
                               << under->objectName().toStdString();
            if (!moved)
                break;
            continue;
        }
        const int before = bar->value();
        wheelDownAt(viewport, pointOverNoTimeWheel(viewport));
        QApplication::processEvents();
        EXPECT_GT(bar->value(), before) << "the page stopped between its controls";
        if (bar->value() <= before)
            break;
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << "the wheel reached the end of the page";
    while (QWidget* under = nextUnpassed())
        notchOver(under);
    EXPECT_EQ(passed.size(), controls.size()) << "controls the wheel never passed over";
    return walk;
}

// Each time wheel of `walk` selects the row after the one it had (the last
// row stays on a wheel that does not loop), once its turn has settled.
inline void expectEachTimeWheelOneRowOn(const WheelWalk& walk)
{
    for (const auto& [wheel, before] : walk.timeWheels) {
        const auto& spec = wheel->model().spec();
        const int expected = spec.loop ? (before + 1) % spec.count : std::min(before + 1, spec.count - 1);
        EXPECT_EQ(wheel->index(), expected) << "a time wheel of " << spec.count << " rows";
    }
}

} // namespace quellora::ui::uitest
