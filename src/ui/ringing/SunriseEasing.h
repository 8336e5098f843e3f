#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace quellora::ui {

// Eases the ring screen's sunrise to each new value over 0.8 s, ease-in-out,
// and wakes only when the eased value has moved a visible step from the one
// it last showed, at most once a frame, and when it comes to rest. A gentle
// ramp moves the sunrise by a hair five times a second: an animation ticking
// every frame would mostly wake for changes too small to paint.
class SunriseEasing : public QObject {
public:
    // `show` gets each value to show, and whether the easing came to rest on it.
    SunriseEasing(double value, double visibleStep, std::function<void(double value, bool atRest)> show,
                  QObject* parent = nullptr);

    void easeTo(double target);
    // Where it eases to, or the value it rests on.
    double heading() const { return m_to; }
    bool isEasing() const { return m_timer.isActive(); }

private:
    double valueAt(double share) const;
    void step();

    std::function<void(double, bool)> m_show;
    double m_visibleStep;
    QEasingCurve m_curve;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_from;
    double m_to;
    double m_shown;
};

} // namespace quellora::ui
