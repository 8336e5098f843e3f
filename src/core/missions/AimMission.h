#pragma once

#include "core/engine/RingingSession.h"
#include "core/missions/AimRound.h"
#include "core/missions/MissionCompanionMood.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

class EffectSounds;

// What the aim mission's view drives around its round: clicks and their
// feedback marks, the lifetimes of the targets, the sounds and the report.
// Every mark and every target lifetime runs on the injected timers, so
// nothing is left pending once the mission is gone.
class AimMission {
public:
    using Point = AimRound::Point;

    // A feedback mark on the field: a burst where a target was hit, or a ring
    // (with the hits it cost) where a click missed.
    struct Mark {
        std::uint64_t id = 0;
        Point point;
        int cost = 0;
        bool operator==(const Mark&) const = default;
    };

    static constexpr std::string_view title = "Train Your Aim";
    static constexpr Millis burstShown{500};
    static constexpr Millis missShown{800};

    // The climbing hit sound, given the round's progress after the hit.
    using HitSound = std::function<void(double progress)>;

    AimMission(AimRound round, TimerService& timers, EffectSounds& sounds, HitSound hitSound,
               std::function<void(MissionOutcome)> onComplete);
    AimMission(const AimMission&) = delete;
    AimMission& operator=(const AimMission&) = delete;

    // Emitted after any change the view draws.
    Signal<> changed;

    // The field came into sight: the first targets' lifetimes start.
    void appear();
    // One click at a point of the field.
    AimRound::Shot shoot(Point at);

    const AimRound& round() const { return m_round; }
    const std::vector<Mark>& bursts() const { return m_bursts; }
    const std::vector<Mark>& misses() const { return m_misses; }
    // Flips on every miss that cost hits; the view shakes the progress row.
    bool shake() const { return m_shake; }

    // hits / goal.
    double progress() const;
    MissionCompanionMood mood() const;
    std::string instruction() const;
    std::string accessibilityLabel() const;

private:
    void show(std::vector<Mark>& list, Mark mark, Millis duration);
    void syncTargetLifetimes();

    AimRound m_round;
    TimerService& m_timers;
    EffectSounds& m_sounds;
    HitSound m_hitSound;
    std::function<void(MissionOutcome)> m_onComplete;

    bool m_appeared = false;
    std::vector<Mark> m_bursts;
    std::vector<Mark> m_misses;
    bool m_shake = false;
    std::uint64_t m_nextMarkId = 1;
    std::map<std::uint64_t, Timer> m_markTimers;
    std::map<int, Timer> m_lifetimes;
};

} // namespace quellora
