#pragma once

#include "ui/companion/DuzavView.h"
#include "ui/missions/MissionCompanion.h"

namespace quellora::ui {

// The companion beside a mission: it follows the mission's look (stage, mood,
// fills) as the mission progresses, animated at 30 frames a second.
class MissionDuzav : public DuzavView {
    Q_OBJECT
public:
    MissionDuzav(const Clock& clock, AnimationDriver& animation, CompanionLookSource look, QWidget* parent = nullptr);

    // The companion for a mission's look at this moment.
    static Duzav duzavFor(const CompanionLook& look);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    AnimationDriver& m_animation;
    CompanionLookSource m_look;
    AnimationDriver::Ride m_follow;
};

} // namespace quellora::ui
