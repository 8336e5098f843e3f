#pragma once

#include "core/missions/TapMission.h"
#include "ui/design/SpringAnimator.h"

#include <QWidget>

namespace quellora::ui {

class MissionButton;
class MissionScaffold;
struct MissionServices;

// One large round "I'm Awake" button; every press reports a moment later.
class TapMissionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSide = 240;

    TapMissionView(const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                   QWidget* parent = nullptr);

    const TapMission& mission() const { return m_mission; }
    MissionButton* button() const { return m_button; }
    MissionScaffold* scaffold() const { return m_scaffold; }
    // The label's scale now drawn: springs to 0.94 on the first press.
    qreal labelScale() const { return m_scale.value(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TapMission m_mission;
    SpringAnimator m_scale;
    MissionButton* m_button;
    MissionScaffold* m_scaffold;
};

} // namespace quellora::ui
