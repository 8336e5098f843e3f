/*
 * Reads a level through the plain number reader; a failed read leaves `out` unchanged.
 */
#include "core/model/UnitLevel.h"

#include "core/json/JsonReader.h"

namespace quellora {

Status decode(const nlohmann::json& value, UnitLevel& out, std::string_view path)
{
    double number = 0.0;
    auto status = json::decode(value, number, path);
    if (status)
        out = number;
    return status;
}

} // namespace quellora
