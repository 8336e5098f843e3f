#pragma once

#include "core/home/Gaze.h"
#include "core/home/HomeRules.h"
#include "core/model/Garden.h"
#include "ui/design/SpringAnimator.h"
#include "ui/home/CompanionLines.h"
#include "ui/home/HomeServices.h"
#include "ui/home/PaintCache.h"
#include "ui/home/PointerAsking.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

    CompanionButton(const CompanionHooks& hooks, const Clock& clock, AnimationDriver& animation,
                    QWidget* parent = nullptr);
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
    // against this button's centre). Over the window its own events tell
    // where the pointer is; only away from it is the display asked, and then
    // only after a move where moves are watched.
    QPointF look();
    // Where the screen's watched pointer moves stand (absent: not watched).
    void setPointerMoveMark(std::function<std::optional<PointerMoveMark>()> mark) { m_moveMark = std::move(mark); }
    // The drawing the companion's code made, or null when the sun stands in.
    // It sits beside the button, under the card's lines, centred on the
    // button and as large as the figure's square, which may overflow the
    // button's hit area.
    QWidget* drawing() const { return m_drawing; }
    void setCanvas(double side);
    double canvas() const { return m_canvas; }
    // Presses land only inside the circle the hit area holds.
    bool inHitShape(QPointF local) const;

signals:
    void tapped();
    void hoverChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows the pointer through the events of the window this button is
    // in, whichever that is now.
    void watchWindow();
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
    double m_canvas = 200;
    PaintCache m_cache;
    HomeCompanionLook m_look;
    bool m_lookGiven = false;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_gaze;
    std::optional<home::GazeVector> m_gazeTarget;
    QPointer<QWindow> m_watched;
    // Where the pointer is (global), while it is over the watched window.
    std::optional<QPointF> m_pointerOver;
    std::function<std::optional<PointerMoveMark>()> m_moveMark;
    PointerAsking m_pointerAsking;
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
// line, and the week's stars. Its slot in the screen's column holds the
// companion's hit area and the lines below; the widget reaches above and
// beside that slot as far as the companion's figure does.
class CompanionCard final : public QWidget {
    Q_OBJECT
public:
    CompanionCard(const CompanionHooks& hooks, const Clock& clock, AnimationDriver& animation,
                  QWidget* parent = nullptr);
    CompanionButton* companion() const { return m_companion; }
    CompanionLines* lines() const { return m_lines; }
    WeekStars* weekStars() const { return m_stars; }

    void setContent(const Garden& garden, const std::vector<home::WeekDay>& week, bool dayTone,
                    const home::CompanionSize& size);
    const home::CompanionSize& companionSize() const { return m_size; }
    // The whole widget, the figure's overflow included.
    QSize sizeHint() const override;
    // The height the card takes in the column.
    int slotHeight() const;
    // How far the widget reaches above its slot.
    int slotOffset() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    int hitWidth() const;
    int hitHeight() const;
    int linesHeight() const;

    CompanionButton* m_companion;
    CompanionLines* m_lines;
    WeekStars* m_stars;
    bool m_withStars = false;
    home::CompanionSize m_size{40, 200};
};

} // namespace quellora::ui
