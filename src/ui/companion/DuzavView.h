#pragma once

#include "core/companion/Duzav.h"
#include "core/ports/Clock.h"
#include "ui/design/AnimationDriver.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quellora::ui {

// The companion as a widget: paints `duzav()` over its whole rectangle (the
// figure is centred on the shorter side). With a fixed time it shows that
// moment; animated it follows the clock at up to `frameRate` frames a second,
// and only while it is visible, riding the screen's animation driver;
// otherwise it is a still at t = 0.
class DuzavView : public QWidget {
    Q_OBJECT
public:
    using Part = Duzav::Part;

    // Animated, it draws at `clock`'s moment, on `animation`'s tick.
    DuzavView(const Clock& clock, AnimationDriver& animation, Duzav duzav = {}, QWidget* parent = nullptr);

    // "the companion figure": the whole figure fitted to the view, animated at
    // 30 frames a second.
    static DuzavView* figure(const Clock& clock, AnimationDriver& animation, int stage, bool wilted, DuzavMood mood,
                             QWidget* parent = nullptr);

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

    // Whether an animated view rides the driver; never while hidden.
    bool isTicking() const { return m_frames.isRiding(); }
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

    const Clock& m_clock;
    AnimationDriver& m_animation;
    Duzav m_duzav;
    AnimationDriver::Ride m_frames;
    bool m_onScreen = false;
};

// "Companion, stage 3 of 8, wilted".
QString companionAccessibleName(int stage, bool wilted);

} // namespace quellora::ui
