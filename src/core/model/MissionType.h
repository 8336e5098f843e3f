#pragma once

#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace quellora {

// The wake-up missions. `tap` is no mission: one tap stops the ring.
enum class MissionType { tap, math, typing, missingSymbol, colorTiles, aim, clicks };

inline constexpr std::array<MissionType, 7> allMissionTypes = {MissionType::tap, MissionType::math,
    MissionType::typing, MissionType::missingSymbol, MissionType::colorTiles, MissionType::aim, MissionType::clicks};
// The missions a user can pick: every case but tap, in case order.
inline constexpr std::array<MissionType, 6> selectableMissionTypes = {MissionType::math, MissionType::typing,
    MissionType::missingSymbol, MissionType::colorTiles, MissionType::aim, MissionType::clicks};

// The raw value, which is also the JSON form and the identity: "tap", "math", ...
std::string_view rawValue(MissionType mission);
// Case-sensitive; absent for any other text.
std::optional<MissionType> missionTypeFromRaw(std::string_view raw);

Status decode(const nlohmann::json& value, MissionType& out, std::string_view path);

} // namespace quellora
