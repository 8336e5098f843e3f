#pragma once

#include "core/ports/Clock.h"

#include <QTimer>
#include <QWidget>

namespace quellora::ui {

// The quiet hold's countdown: a dark capsule track 4 points high and, from
// the leading edge, a fill `fraction` of the width, gold to coral, plain
// coral in its last quarter.
void paintQuietBar(QPainter& painter, double fraction, const QRectF& rect);

// The thin countdown of a quiet hold under the clock. It follows the clock on
// its own, refreshing every 0.1 s while it lives.
class QuietBar : public QWidget {
    Q_OBJECT
public:
    QuietBar(TimePoint until, double windowSeconds, const Clock& clock, QWidget* parent = nullptr);

    void setUntil(TimePoint until);
    TimePoint until() const { return m_until; }
    // The share of the hold still to run, now.
    double fraction() const;

    QSize sizeHint() const override { return {320, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimePoint m_until;
    double m_window;
    const Clock& m_clock;
    QTimer m_refresh;
};

} // namespace quellora::ui
