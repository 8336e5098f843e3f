#pragma once

#include "core/companion/CompanionToss.h"
#include "core/companion/Duzav.h"
#include "core/ports/Clock.h"

#include "ui/design/AnimationDriver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace quellora::ui {

class LiveDuzav;
class TossGrip;

// Still pictures of the moving companion, one per look actually drawn: the
// key holds the resolved mood, so a companion left out across the hour at
// which the home screen's mood turns shows its new face, and the pixel ratio,
// so one moved to a screen of another scale is drawn sharp for it. At most 7
// kept.
class CompanionStills {
public:
    using Key = std::tuple<int, bool, DuzavMood, int, bool, qreal>;
    static constexpr std::size_t capacity = 7;

    // The companion drawn still at time `t` in a square of `size` points.
    QImage picture(const Duzav& duzav, double size, double t, qreal scale);
    std::size_t size() const { return m_drawn.size(); }
    bool holds(const Duzav& duzav, double size, qreal scale) const
    {
        return m_drawn.count(keyOf(duzav, size, scale)) != 0;
    }

private:
    static Key keyOf(const Duzav& duzav, double size, qreal scale)
    {
        return {duzav.stage, duzav.wilted, duzav.mood, static_cast<int>(size), duzav.daylight, scale};
    }

    std::map<Key, QImage> m_drawn;
};

// The companion away from home, over the home screen's whole content: a still
// picture moved and turned every frame while it flies, rests or is held, and
// the live companion once it has settled. It takes no mouse event itself; a
// small round grip above it catches presses within the companion's reach
// (never less than 20 points), so a press anywhere else reaches the screen
// below.
class ThrownCompanion : public QWidget {
    Q_OBJECT
public:
    // The companion as the home screen draws it, with a mood in place of its
    // own when one is given.
    using Look = std::function<Duzav(std::optional<DuzavMood>)>;

    // Its still pictures are drawn at the moment `clock` reads.
    ThrownCompanion(CompanionToss& toss, const Clock& clock, Look look, QWidget* parent);
    ~ThrownCompanion() override;

    // The side of the square the companion is drawn in.
    void setCanvas(double canvas);
    // The room it moves in, in this widget's coordinates.
    void setRoom(const QRectF& room);

    TossGrip* grip() const { return m_grip; }
    LiveDuzav* live() const { return m_live; }
    // Where the picture is shown now (it may still be easing).
    QPointF shownPosition() const { return m_shown.position; }
    double shownAngle() const { return m_shown.angle; }
    const CompanionStills& stills() const { return m_stills; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pose {
        QPointF position;
        double angle = 0;
    };

    void place();
    void stepEase();
    void refreshLook();
    QRectF pictureRect(const Pose& pose) const;
    Duzav currentLook() const;

    CompanionToss& m_toss;
    const Clock& m_clock;
    Look m_look;
    double m_canvas = 200;
    CompanionStills m_stills;
    QImage m_picture;
    Pose m_shown;
    Pose m_easeFrom;
    Pose m_target;
    double m_easeDuration = 0;
    QElapsedTimer m_easeClock;
    QTimer m_easeFrames;
    TossGrip* m_grip = nullptr;
    // The settled companion's tick.
    AnimationDriver m_animation;
    LiveDuzav* m_live = nullptr;
    Connection m_motionChanged;
};

// The hand over the home screen's own companion: open when it can be picked
// up, closed while it is held from home.
void setGrabCursor(QWidget* homeCompanion, bool held);

// The round catch area of the thrown companion: drags, throws, hops and the
// double click that sends it home.
class TossGrip : public QWidget {
    Q_OBJECT
public:
    TossGrip(CompanionToss& toss, QWidget* parent);
    // Follows the companion: centred on it, reaching max(radius, 20).
    void follow(QPointF centre, double radius);
    double catchRadius() const { return m_catch; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointF inRoom(QPointF local) const;

    CompanionToss& m_toss;
    std::optional<QPointF> m_pressedAt;
    bool m_dragging = false;
    bool m_secondClick = false;
    double m_catch = 20;
};

} // namespace quellora::ui
