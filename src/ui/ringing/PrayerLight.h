#pragma once

#include "core/ports/Clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quellora::ui {

// The breathing ring of warm light of the prayer screen: two soft glows that
// swell and shrink in a 10-second cycle and a thin ring that fills clockwise
// from 12 o'clock as the prayer time passes, full at `ends` (and whenever the
// prayer is done). The fill is read from the clock at each frame, so a late or
// repeated restart never puts the ring out of step with the time.
class PrayerLight : public QWidget {
    Q_OBJECT
public:
    PrayerLight(const Clock& clock, QWidget* parent = nullptr);

    // Takes the ring's length in seconds, its end and whether the prayer is
    // done; restarts the breathing only when one of them changed.
    void set(double totalSeconds, TimePoint ends, bool done);
    // Still glows for those who asked the system for less motion.
    void setReduceMotion(bool reduce);

    double totalSeconds() const { return m_total; }
    TimePoint ends() const { return m_ends; }
    bool done() const { return m_done; }
    double fill() const;
    // How many times the breathing started from its beginning.
    int restartCount() const { return m_restarts; }
    bool breathing() const { return !m_reduceMotion; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restart();

    const Clock& m_clock;
    double m_total = 300;
    TimePoint m_ends;
    bool m_done = false;
    bool m_reduceMotion = false;
    int m_restarts = 0;
    QElapsedTimer m_sinceRestart;
    QTimer m_frames;
};

// Draws the light into `rect` with the glows at the given breathing scales.
void paintPrayerLight(QPainter& painter, const QRectF& rect, double fill, double glowScale, double coreScale);

} // namespace quellora::ui
