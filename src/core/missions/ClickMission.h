#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/engine/RingingSession.h"
#include "core/missions/MissionCompanionMood.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quellora {

// The companion is clicked awake: the clicks needed grow with the difficulty,
// and the click that reaches them reports the count, once; later clicks
// change nothing. The count lives as long as the mission does.
class ClickMission {
public:
    using Report = std::function<void(MissionOutcome)>;

    static constexpr std::string_view title = "Wake Your Companion";
    // The side of the square the companion's ring fills; only clicks inside
    // the ring's circle count.
    static constexpr double frameSide = 220.0;
    static constexpr double smallestScale = 0.78;
    static constexpr double scaleGrowth = 0.22;
    static constexpr double popScale = 1.12;

    // 15, 25, 40, 60 or 90 clicks, by the difficulty.
    static int goal(MissionDifficulty difficulty);
    // The companion's stage for the user's growth points.
    static int companionStage(std::int64_t growthPoints);
    // Whether a click at (x, y), in the frame's own points from its top-left
    // corner, lands inside the ring's circle.
    static bool countsClickAt(double x, double y);

    ClickMission(MissionDifficulty difficulty, Report onComplete);

    void tap();

    int clicks() const { return m_clicks; }
    int goal() const { return m_goal; }
    // Flips on every counted click; the companion bounces on each flip.
    bool pop() const { return m_pop; }
    double progress() const;
    // How much of the ring is drawn, 0 to 1.
    double cappedProgress() const;
    MissionCompanionMood mood() const;
    // The companion's size against its full size: it grows over the mission
    // and bounces on each click.
    double companionScale() const;
    // "Tap it 40 times."
    std::string instruction() const;
    // "12 / 40"
    std::string counter() const;

private:
    int m_goal;
    Report m_onComplete;
    int m_clicks = 0;
    bool m_pop = false;
};

} // namespace quellora
