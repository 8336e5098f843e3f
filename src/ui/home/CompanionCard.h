#pragma once

#include "core/home/Gaze.h"
#include "core/home/HomeRules.h"
#include "core/model/Garden.h"
#include "ui/design/SpringAnimator.h"
#include "ui/home/HomeServices.h"
#include "ui/home/PaintCache.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

namespace quellora::ui {

// The companion's own area: a press that moves less than 6 pt is a tap, a
// longer one picks the companion up. A press shrinks it and hovering lifts
// it, each on its own spring.
class CompanionButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 6.0;
    static constexpr double pressedScale = 0.94;
    static constexpr double liftedScale = 1.05;

    CompanionButton(const CompanionHooks& hooks, QWidget* parent = nullptr);
    void setLook(const HomeCompanionLook& next);
    const HomeCompanionLook& look() const { return m_look; }
    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragging; }
    bool isPressed() const { return m_pressed && !m_dragging; }
    // The companion's scale now drawn: the press and the lift together.
    double labelScale() const { return m_press.value() * m_lift.value(); }
    // The companion that drags pick up; null: it stays on the card.
    void setOuting(CompanionOuting* outing);
    // While it is out the card's figure is hidden and its spot ignores the
    // pointer, unless the drag that took it out is still going on.
    void outingChanged();
    // One step of the eyes towards the pointer (the window's pointer position
    // against this button's centre).
    QPointF look();
    // The drawing the companion's code made, or null when the sun stands in.
    QWidget* drawing() const { return m_drawing; }

signals:
    void tapped();
    void hoverChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointF inScreen(QPointF local) const;
    bool isOut() const { return m_outing && m_outing->isOut(); }
    void setHovering(bool hovering);
    void setPressed(bool pressed);
    void applyScale();
    void endDrag();

    const CompanionHooks& m_hooks;
    CompanionOuting* m_outing = nullptr;
    SpringAnimator m_press;
    SpringAnimator m_lift;
    QWidget* m_drawing = nullptr;
    PaintCache m_cache;
    HomeCompanionLook m_look;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_gaze;
    std::optional<home::GazeVector> m_gazeTarget;
};

// This week's mornings: a star on each day woken, a ring on today.
class WeekStars final : public QAbstractButton {
    Q_OBJECT
public:
    explicit WeekStars(QWidget* parent = nullptr);
    void setContent(const std::vector<home::WeekDay>& week, bool dayTone);
    const std::vector<home::WeekDay>& week() const { return m_week; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<home::WeekDay> m_week;
    bool m_day = false;
};

// The centre of the home screen: the companion, its stage, name and status
// line, and the week's stars.
class CompanionCard final : public QWidget {
    Q_OBJECT
public:
    CompanionCard(const CompanionHooks& hooks, QWidget* parent = nullptr);
    CompanionButton* companion() const { return m_companion; }
    WeekStars* weekStars() const { return m_stars; }

    // `canvas` is the side of the companion's square.
    void setContent(const Garden& garden, const std::vector<home::WeekDay>& week, bool dayTone, double canvas);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    double linesTop() const;
    void paintLines(QPainter& painter);

    CompanionButton* m_companion;
    WeekStars* m_stars;
    Garden m_garden;
    bool m_day = false;
    double m_canvas = 200;
    double m_revision = 0;
    PaintCache m_cache;
};

} // namespace quellora::ui
