#pragma once

#include "core/missions/AimMission.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

namespace quellora::ui {

class MissionScaffold;
class ShakeEffect;
struct MissionServices;

// Glowing "z" bubbles on a 540 × 300 field: the user clicks them until the
// round's goal is reached. Around the round in the core it draws the
// feedback: bursts on hits, fading rings and lost hits on misses, a shaking
// progress row when a miss costs, and the companion waking with the progress.
class AimMissionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 540;
    static constexpr int fieldHeight = 300;

    AimMissionView(const MissionServices& services, std::function<void(MissionOutcome)> onComplete, AimRound round,
                   QWidget* parent = nullptr);
    ~AimMissionView() override;

    const AimMission& mission() const { return *m_mission; }
    MissionScaffold* scaffold() const { return m_scaffold; }
    QWidget* field() const;
    QWidget* companion() const { return m_companion; }
    // The progress row's sideways offset now drawn.
    qreal rowOffset() const;
    // The progress bar's value now drawn.
    qreal shownProgress() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Field;
    class Row;
    void changed();

    std::unique_ptr<AimMission> m_mission;
    std::function<int()> m_stage;
    QWidget* m_content;
    Field* m_field;
    Row* m_row;
    QWidget* m_companion;
    ShakeEffect* m_shake;
    MissionScaffold* m_scaffold;
    Connection m_changed;
    bool m_shakeShown = false;
    bool m_appeared = false;
};

} // namespace quellora::ui
