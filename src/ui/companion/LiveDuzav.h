#pragma once

#include "core/companion/Duzav.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/DuzavView.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace quellora::ui {

class SpringAnimator;

// The companion where it lives on large, always-visible places: its back
// (flare, glow, orbit lines) and front (body, face and the rest) are redrawn
// into cached pictures at the companion's own frame rate, while only the
// riders between them move at display rate, and only when its form has
// riders to move. Both pacers run only while the widget is on screen. It
// never takes a mouse event: whatever sits around it receives the clicks.
class LiveDuzav : public QWidget {
    Q_OBJECT
public:
    explicit LiveDuzav(Duzav duzav = {}, QWidget* parent = nullptr);
    ~LiveDuzav() override;

    // The record's part and time are ignored: the layers choose their part
    // and always follow the clock.
    const Duzav& duzav() const { return m_duzav; }
    void setDuzav(Duzav duzav);

    // Raised: scaled to 105 % with a spring, all three layers together.
    bool lifted() const { return m_lifted; }
    void setLifted(bool lifted);
    // The scale currently shown (springs between 1 and 1.05).
    double liftScale() const;

    void setTimeSource(DuzavView::TimeSource source);

    // The slow pacer's and the fast pacer's rates in frames a second; 0 when
    // that pacer does not run.
    double slowPace() const;
    double fastPace() const;

    // One frame of each pace, as the pacers call them.
    void drawSlow();
    void drawFast();
    // What the last fast frame asked to repaint.
    QRegion lastFastArea() const { return m_lastFastArea; }

    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void run();
    void stop();
    double now() const;
    bool clear(QImage& image) const;
    QRegion riderArea() const;
    void paintPicture(QImage& image, const Duzav& duzav, bool glowOnly) const;
    void paintBack(double t, const Duzav& moving);
    void ensureRestPictures();

    Duzav m_duzav;
    bool m_lifted = false;
    bool m_onScreen = false;
    DuzavView::TimeSource m_timeSource;
    QTimer m_slow;
    QTimer m_fast;
    // The back layer drawn once at rest: its glow (whose opacity pulses) and
    // its orbit lines. Each slow frame only scales them with the breathing,
    // moves them with the hop and sets the glow's opacity, which paints the
    // same picture as drawing the back afresh at a fraction of the cost.
    QImage m_restGlow;
    QImage m_restOrbits;
    QImage m_back;
    QImage m_front;
    std::vector<RiderShape> m_riders;
    QRegion m_lastFastArea;
    SpringAnimator* m_lift = nullptr;
};

} // namespace quellora::ui
