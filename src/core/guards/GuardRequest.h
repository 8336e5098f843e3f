#pragma once

#include "core/ports/Clock.h"

#include <cstdint>
#include <string>

namespace quellora {

// The lid-guard request that the helper reads: who asks (a live process of
// the file's owner), when it last asked, and for which protection session.
struct GuardRequest {
    std::int32_t pid = 0;
    std::uint32_t uid = 0;
    TimePoint heartbeat;   // written as seconds since 1970 with their fraction
    std::string sessionID; // a UUID in upper-case text form

    bool operator==(const GuardRequest&) const = default;
};

// The compact JSON object {"pid":..,"uid":..,"heartbeat":..,"sessionID":".."}.
std::string encodeGuardRequest(const GuardRequest& request);

} // namespace quellora
