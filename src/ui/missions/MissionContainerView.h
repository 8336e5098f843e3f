#pragma once

#include "core/engine/RingingSession.h"
#include "core/model/MissionType.h"
#include "ui/missions/MissionServices.h"

#include <QWidget>

#include <functional>

namespace quellora::ui {

// The one place where a wake-up mission is chosen and built: the view of
// `mission` at `difficulty`, with fresh puzzle state, filling the container.
// It has no state, timers or sounds of its own.
//
// The report contract: a solved mission calls `onComplete` at once, in the
// handler of the input that solved it (Tap 0.18 s after the press), with
// `extraClicks` 0 for every mission but Clicks. A mission may report more than
// once; receivers count the first. There is no failure report. The callback
// must not delete the container synchronously: replace it with deleteLater().
class MissionContainerView : public QWidget {
    Q_OBJECT
public:
    // The Aim field every container builds its round on.
    static constexpr double aimFieldWidth = 540;
    static constexpr double aimFieldHeight = 300;

    MissionContainerView(MissionType mission, int difficulty, std::function<void(MissionOutcome)> onComplete,
                         MissionServices services, QWidget* parent = nullptr);

    MissionType mission() const { return m_mission; }
    int difficulty() const { return m_difficulty; }
    // The mission's own view.
    QWidget* missionView() const { return m_view; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* build(std::function<void(MissionOutcome)> onComplete);

    const MissionType m_mission;
    const int m_difficulty;
    const MissionServices m_services;
    QWidget* m_view;
};

} // namespace quellora::ui
