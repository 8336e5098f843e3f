#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/design/Geometry.h"
#include "core/missions/SplitMix64.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quellora {

// One round of the aim mission: targets appear at seeded places on a field,
// the user must hit `goal` of them, a click on nothing can take hits back, and
// on the harder levels a target left alone moves on. The round has no clock:
// the view calls expire() when a target's lifetime runs out. The same seed and
// the same calls always give the same targets, ids and results, which the
// self-test relies on, so every draw and tie-break below is deliberate.
class AimRound {
public:
    using Point = design::Point;
    using Size = design::Size;
    using SplitMix = SplitMix64;

    struct Level {
        int goal = 0;
        double diameter = 0;
        // Seconds a target stays before it moves; absent: until it is hit.
        std::optional<double> lifetime;
        int together = 1;
        int missCost = 0;
        bool operator==(const Level&) const = default;
    };

    struct Target {
        int id = 0;
        Point point;
        bool operator==(const Target&) const = default;
    };

    // The result of one click.
    struct Shot {
        enum class Kind { hit, done, miss };
        Kind kind = Kind::miss;
        // hit: the centre of the target hit; done: the centre of the target
        // that finished the round, or the click point once it was finished.
        Point point;
        // miss: the hits taken back.
        int cost = 0;

        static Shot hit(Point centre) { return {Kind::hit, centre, 0}; }
        static Shot done(Point centre) { return {Kind::done, centre, 0}; }
        static Shot miss(int cost) { return {Kind::miss, {}, cost}; }
        bool operator==(const Shot&) const = default;
    };

    // The field every mission view uses, in points.
    static constexpr Size standardField{540, 300};

    // Difficulties below 1 play as 1, above 5 as 5.
    static Level level(MissionDifficulty difficulty);

    // Starts with the first min(goal, together) targets already placed.
    AimRound(Level level, Size field, std::uint64_t seed);
    // The round a mission of this difficulty plays, on the standard field.
    AimRound(MissionDifficulty difficulty, std::uint64_t seed);

    Shot shoot(Point at);
    // The target `id` ran out of time: it moves and costs nothing. Ids no
    // longer on the field are ignored.
    void expire(int id);

    const Level& level() const { return m_level; }
    Size field() const { return m_field; }
    int hits() const { return m_hits; }
    int shots() const { return m_shots; }
    bool isDone() const { return m_hits >= m_level.goal; }
    const std::vector<Target>& targets() const { return m_targets; }
    // Targets ever created; also the id of the newest one.
    int shown() const { return m_shown; }
    const SplitMix& random() const { return m_random; }

    // How far a target's centre keeps from every edge of the field.
    double edgeMargin() const { return m_level.diameter * 0.5 + 6; }
    // A click this close to a centre, or closer, hits the target.
    double hitRadius() const { return m_level.diameter * 0.5 + 2; }

    bool operator==(const AimRound&) const = default;

private:
    Point place(std::optional<Point> awayFrom);
    void fill(std::optional<Point> awayFrom);

    Level m_level;
    Size m_field;
    int m_hits = 0;
    int m_shots = 0;
    std::vector<Target> m_targets;
    int m_shown = 0;
    SplitMix m_random;
};

// The target a click at `at` hits: the nearest whose centre lies within
// `radius`, the earliest in the list among equals; absent when none does.
std::optional<std::size_t> aimTargetHit(const std::vector<AimRound::Target>& targets, AimRound::Point at,
                                        double radius);

} // namespace quellora
