#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/model/MissionType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// What the mission preview mode shows, read from the process arguments:
// "--preview-mission <name>" and optionally "--difficulty <number>", anywhere.
struct MissionPreviewOptions {
    MissionType mission = MissionType::math;
    MissionDifficulty difficulty = MissionDifficulty::Level::easy;

    bool operator==(const MissionPreviewOptions&) const = default;

    // The value of a flag is the argument right after its first occurrence.
    // A missing, unknown or "clicks" mission name gives math (names match
    // exactly, letter case included). A difficulty that is missing, empty,
    // not a whole decimal number or out of range for a 64-bit integer gives 2;
    // any other is clamped to 1...5.
    static MissionPreviewOptions fromArguments(const std::vector<std::string>& arguments);
};

// A whole decimal number with an optional leading sign and nothing else;
// absent for any other text and for one too large for 64 bits.
std::optional<std::int64_t> parseStrictInteger(std::string_view text);

// "Math · preview": the mission's display name and the mode's mark.
std::string missionPreviewTitle(MissionType mission);

} // namespace quellora
