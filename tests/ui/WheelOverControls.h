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

// Scrolls `scroll`'s page from its top to its bottom with the wheel turned
// over its value controls (sliders, spin boxes, menus, time wheels), as a
// hand would while the pointer rests on whatever passes under it: each notch
// goes over the highest control not yet passed over, else over any control
// in view. Each notch must move the page on until its end; there, the wheel
// turns once more over each control not yet passed over. Every control of the
// page is passed over. Returns how many there were.
inline int wheelDownTheWholePageOverItsControls(QScrollArea& scroll)
{
    QScrollBar* bar = scroll.verticalScrollBar();
    bar->setValue(0);
    QApplication::processEvents();
    QWidget* viewport = scroll.viewport();
    QList<QWidget*> controls;
    for (QWidget* widget : scroll.widget()->findChildren<QWidget*>())
        if (takesTheWheel(widget) && widget->isVisibleTo(&scroll))
            controls.push_back(widget);
    QSet<const QWidget*> passed;
    const auto nextUnder = [&](bool unpassedOnly) {
        QWidget* best = nullptr;
        for (QWidget* control : controls) {
            const QRect shown = shownIn(control, viewport);
            if (shown.isEmpty() || (unpassedOnly && passed.contains(control)))
                continue;
            if (!best || shown.top() < shownIn(best, viewport).top())
                best = control;
        }
        return best;
    };
    for (int notch = 0; notch < 400 && bar->value() < bar->maximum(); ++notch) {
        QWidget* under = nextUnder(true);
        if (!under)
            under = nextUnder(false);
        const int before = bar->value();
        if (under) {
            passed.insert(under);
            wheelDownAt(viewport, shownIn(under, viewport).center());
        } else {
            wheelDownAt(viewport, viewport->rect().center());
        }
        QApplication::processEvents();
        EXPECT_GT(bar->value(), before) << "the page stopped over a "
                                        << (under ? under->metaObject()->className() : "gap") << " "
                                        << (under ? under->objectName().toStdString() : std::string());
        if (bar->value() <= before)
            break;
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << "the wheel reached the end of the page";
    while (QWidget* under = nextUnder(true)) {
        passed.insert(under);
        wheelDownAt(viewport, shownIn(under, viewport).center());
        QApplication::processEvents();
    }
    EXPECT_EQ(passed.size(), controls.size()) << "controls the wheel never passed over";
    return static_cast<int>(controls.size());
}

} // namespace quellora::ui::uitest
