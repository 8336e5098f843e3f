#pragma once

#include "core/missions/ClickMission.h"
#include "ui/design/SpringAnimator.h"

#include <QVariantAnimation>
#include <QWidget>

namespace quellora::ui {

class MissionScaffold;
struct MissionServices;

// The companion clicked awake inside a progress ring: it grows and wakes as
// the clicks add up, and bounces on each one. Space or Return counts as a
// click while the card has the focus.
class ClickMissionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringSide = 220;
    static constexpr int companionSide = 150;

    ClickMissionView(int difficulty, const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                     QWidget* parent = nullptr);

    const ClickMission& mission() const { return m_mission; }
    MissionScaffold* scaffold() const { return m_scaffold; }
    // The clickable ring, and the companion inside it.
    QWidget* ring() const;
    QWidget* companion() const { return m_companion; }
    // The companion's scale now drawn, and where it settles.
    qreal shownScale() const;
    qreal targetScale() const { return m_mission.companionScale(); }
    // The share of the ring now drawn.
    qreal shownRing() const { return m_ringShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Ring;
    void tap();
    void follow();

    ClickMission m_mission;
    std::function<int()> m_stage;
    Ring* m_ring;
    QWidget* m_content;
    QWidget* m_companion;
    MissionScaffold* m_scaffold;
    SpringAnimator m_pop;
    QVariantAnimation m_growth;
    QVariantAnimation m_ringFill;
    qreal m_growthShown = 0;
    qreal m_ringShown = 0;
};

} // namespace quellora::ui
