#pragma once

#include "core/companion/Duzav.h"
#include "ui/design/AnimationDriver.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quellora::ui {

// The companion as a widget: paints `duzav()` over its whole rectangle (the
// figure is centred on the shorter side). With a fixed time it shows that
// moment; animated it follows the clock at up to `frameRate` frames a second,
// and only while it is visible; otherwise it is a still at t = 0.
class DuzavView : public QWidget {
    Q_OBJECT
public:
    using Part = Duzav::Part;
    // The companion's time value, seconds since 1 January 2001 UTC.
    using TimeSource = std::function<double()>;

    explicit DuzavView(Duzav duzav = {}, QWidget* parent = nullptr);

    // "the companion figure": the whole figure fitted to the view, animated at
    // 30 frames a second.
    static DuzavView* figure(int stage, bool wilted, DuzavMood mood, QWidget* parent = nullptr);

    const Duzav& duzav() const { return m_duzav; }
    void setDuzav(Duzav duzav);

    void setStage(int stage);
    void setWilted(bool wilted);
    void setMood(DuzavMood mood);
    void setFills(bool fills);
    void setAnimated(bool animated, double frameRate);
    void setLively(bool lively);
    void setDaylight(bool daylight);
    void setDrowsy(bool drowsy);
    void setGaze(std::function<design::Point()> gaze);
    void setTime(std::optional<double> time);
    void setSilhouette(bool silhouette);
    void setBare(bool bare);
    void setPart(Part part);

    // Tests and offline renders replace the clock.
    void setTimeSource(TimeSource source);

    // The timer that redraws an animated view; inactive while hidden.
    bool isTicking() const { return m_frames.isActive(); }
    // The time value the next picture is drawn at.
    double pictureTime() const;

    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void changed();
    void updateTicking();

    Duzav m_duzav;
    TimeSource m_timeSource;
    QTimer m_frames;
    bool m_onScreen = false;
};

// The clock's time value now.
double companionClockSeconds();

// "Companion, stage 3 of 8, wilted".
QString companionAccessibleName(int stage, bool wilted);

} // namespace quellora::ui
