/*
 * Turns a GuardRequest into JSON text; ordered_json keeps the keys in the order they are set,
 * where plain json would sort them.
 */
#include "core/guards/GuardRequest.h"

#include <nlohmann/json.hpp>

namespace quellora {

std::string encodeGuardRequest(const GuardRequest& request)
{
    nlohmann::ordered_json object;
    object["pid"] = request.pid;
    object["uid"] = request.uid;
    // Milliseconds become fractional seconds: 1500 is written as 1.5.
    object["heartbeat"] = static_cast<double>(request.heartbeat.time_since_epoch().count()) / 1000.0;
    object["sessionID"] = request.sessionID;
    return object.dump();
}

} // namespace quellora
