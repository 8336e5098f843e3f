#pragma once

#include "core/missions/AimRound.h"

#include <array>
#include <cstdint>
#include <vector>

// Named examples of the aim round's rules. The built-in self-test and the
// unit tests both walk them, so the two can never come to disagree on what a
// rule says.
namespace quellora::aimExamples {

struct LevelExample {
    const char* name;
    int difficulty;
    AimRound::Level level;
};

// Each level in turn has more targets, smaller ones, no more time for each,
// and shows as many at once and costs as much for a miss as the one before,
// or more.
inline constexpr std::array<LevelExample, 5> levels{{
    {"the gentlest level: one target at a time, free misses", 1, {8, 64, std::nullopt, 1, 0}},
    {"Easy: a miss costs a target", 2, {12, 54, std::nullopt, 1, 1}},
    {"the first level whose targets move", 3, {16, 46, 2.6, 2, 1}},
    {"three targets at once", 4, {20, 40, 2.0, 3, 1}},
    {"Brutal: a miss costs two", 5, {26, 34, 1.5, 3, 2}},
}};

// Clicks on a fresh round, in order, from the first target's centre.
struct ShotExample {
    const char* name;
    double dx;
    double dy;
    bool hits;
};

inline constexpr int shotDifficulty = 2;
inline constexpr std::uint64_t shotSeed = 7;
inline constexpr std::array<ShotExample, 2> shots{{
    {"a click just beside the target", levels[shotDifficulty - 1].level.diameter * 0.5 + 8, 0, false},
    {"a click on the target's centre", 0, 0, true},
}};

// Misses after `hitsFirst` hits, each taking `costs[i]` of the hits won, and
// never more than there are.
struct MissExample {
    const char* name;
    int difficulty;
    std::vector<int> costs;
};

inline constexpr std::uint64_t missSeed = 5;
inline constexpr int missHitsFirst = 3;
inline const std::array<MissExample, 3> misses{{
    {"the gentlest level: a miss is free", 1, {0}},
    {"Easy: a miss costs one target", 2, {1}},
    {"Brutal: two, then what is left, then nothing", 5, {2, 1, 0}},
}};

} // namespace quellora::aimExamples
