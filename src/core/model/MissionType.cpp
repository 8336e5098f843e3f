/*
 * Converts wake-up missions to and from their raw strings, using one table for both directions;
 * decoding fails on a string the table lacks.
 */
#include "core/model/MissionType.h"

#include "core/json/JsonReader.h"
#include "core/model/EnumCoding.h"

namespace quellora {

namespace {

// Indexed by the enum's numeric value, so a new mission needs its string at the matching position.
constexpr std::array<std::string_view, 7> rawValues = {"tap",        "math", "typing", "missingSymbol",
                                                       "colorTiles", "aim",  "clicks"};

} // namespace

std::string_view rawValue(MissionType mission)
{
    return rawValues[static_cast<std::size_t>(mission)];
}

std::optional<MissionType> missionTypeFromRaw(std::string_view raw)
{
    return enumFromRaw<MissionType>(rawValues, raw);
}

Status decode(const nlohmann::json& value, MissionType& out, std::string_view path)
{
    return decodeEnum(value, out, path, missionTypeFromRaw, "mission");
}

} // namespace quellora
