#pragma once

#include "core/companion/Duzav.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/DuzavView.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

namespace quellora::ui {

class SpringAnimator;

// The companion where it lives on large, always-visible places: its back
// (flare, glow, orbit lines) and front (body, face and the rest) are redrawn
// into pictures at the companion's own frame rate, while only the riders
// between them move at display rate, and only when its form has riders to
// move; a paint only places the pictures. Both pacers run only while the widget is on screen. It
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
    // that pacer does not run. While riders move, one timer at the fast pace
    // drives both.
    double slowPace() const;
    double fastPace() const;

    // One frame of each pace, as the pacers call them.
    void drawSlow();
    void drawFast();
    // How many frames of each pace have been drawn so far.
    int slowFrames() const { return m_slowFrames; }
    int fastFrames() const { return m_fastFrames; }
    // What the last fast frame asked to repaint.
    QRegion lastFastArea() const { return m_lastFastArea; }

    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the resting glow and orbits are drawn from; they are kept while
    // none of it changes, so a new frame rate, gaze or mood costs no redraw.
    struct RestKey {
        int stage = 0;
        bool wilted = false;
        DuzavMood mood = DuzavMood::natural;
        bool fills = false;
        bool daylight = false;
        bool silhouette = false;
        bool bare = false;
        QSize size;
        qreal scale = 1;
        bool operator==(const RestKey&) const = default;
    };

    void run();
    void stop();
    // The fast timer's tick: the riders' frame, and the slow frame when due.
    void tick();
    double now() const;
    RestKey restKey() const;
    QRegion riderArea() const;
    void ensureRestPictures();
    // Both draw into their layer only, and may run on a helper thread.
    void paintBack(QSizeF canvas, qreal scale);
    void paintFront(const Duzav& moving, QSizeF canvas, qreal scale);

    Duzav m_duzav;
    bool m_lifted = false;
    bool m_onScreen = false;
    DuzavView::TimeSource m_timeSource;
    QTimer m_slow;
    QTimer m_fast;
    // Milliseconds of slow pace gone by on the fast timer since the last slow
    // frame it drew.
    int m_sinceSlow = 0;
    int m_slowFrames = 0;
    int m_fastFrames = 0;
    double m_slowTime = 0;
    // The glow and flare drawn once at rest. Their gradients are soft, so
    // scaling them with the breathing, moving them with the hop and fading
    // them with the pulse paints what drawing them afresh would, at a
    // fraction of the cost.
    QImage m_restGlow;
    // The orbit lines' outlines at rest, filled through the same breathing
    // and hop: the same pixels as stroking them afresh, without the stroking.
    std::vector<OrbitLine> m_restOrbits;
    std::optional<RestKey> m_restKey;
    // The back and front of the last slow frame, placed whole by every paint.
    QImage m_back;
    QImage m_front;
    std::vector<RiderShape> m_riders;
    QRegion m_lastFastArea;
    SpringAnimator* m_lift = nullptr;
};

} // namespace quellora::ui
