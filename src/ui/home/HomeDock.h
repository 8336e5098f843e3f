#pragma once

#include "core/home/Readiness.h"
#include "ui/design/Blur.h"
#include "ui/design/SpringAnimator.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

namespace quellora::ui {

class ReadinessPill;

// What the next-alarm button shows; absent: no alarm set.
struct NextAlarmText {
    QString time;
    QString line;
    QString countdown; // "rings in 7h 12m"
    bool operator==(const NextAlarmText&) const = default;
};

// The next alarm with its countdown, or the no-alarm words; opens the alarms.
class NextAlarmButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit NextAlarmButton(QWidget* parent = nullptr);
    void setContent(const std::optional<NextAlarmText>& next, bool panelOpen);
    const std::optional<NextAlarmText>& content() const { return m_next; }
    bool chevronDown() const { return m_down; }
    // The chevron's turn now drawn, in degrees: it springs to 180 (pointing
    // down) with the panel's opening and back to 0 with its closing.
    qreal chevronAngle() const { return m_turn.value() * 180; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<NextAlarmText> m_next;
    bool m_down = false;
    // 0 pointing up ... 1 pointing down.
    SpringAnimator m_turn;
};

// The round orange "New alarm" button.
class NewAlarmButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit NewAlarmButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The dark glass capsule at the bottom of the home screen.
class HomeDock final : public QWidget {
    Q_OBJECT
public:
    // Room around the capsule for its shadow, included in the size.
    static constexpr int shadowMargin = 34;

    explicit HomeDock(QWidget* parent = nullptr);
    QRect capsuleRect() const;
    NextAlarmButton* nextAlarm() const { return m_next; }
    ReadinessPill* pill() const { return m_pill; }
    NewAlarmButton* newAlarm() const { return m_new; }
    // The pill shows only while there is a next alarm.
    void setContent(const std::optional<NextAlarmText>& next, const std::vector<home::ReadinessItem>& items,
                    bool alarmsOpen, bool readinessOpen);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layOut();

    NextAlarmButton* m_next;
    ReadinessPill* m_pill;
    NewAlarmButton* m_new;
    // The dock repaints whenever its text or hover changes; its two shadows
    // stay the same.
    KeptShadow m_glassShadow;
    KeptShadow m_buttonGlow;
};

// The Idle Guard's state above the dock.
class IdleGuardChip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit IdleGuardChip(QWidget* parent = nullptr);
    void setContent(const QString& status, bool countingDown);
    bool countingDown() const { return m_counting; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_status;
    bool m_counting = false;
};

} // namespace quellora::ui
