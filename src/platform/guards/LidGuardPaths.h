#pragma once

#include <cstdint>
#include <string>

namespace quellora::platform::lidguard {

// The folder that the root helper and its install program share with the
// program. Fixed: the helper's side is compiled in and never moves.
inline constexpr const char* kBaseFolder = "/var/lib/Dovrel/DezAzizu";

// "<base>/requests/<uid>": the one folder of that user, made by the install program.
inline std::string requestFolder(const std::string& base, std::uint32_t uid)
{
    return base + "/requests/" + std::to_string(uid);
}

inline std::string requestFile(const std::string& base, std::uint32_t uid)
{
    return requestFolder(base, uid) + "/request.json";
}

// Present only while the helper keeps the computer from sleeping.
inline std::string ownerMarker(const std::string& base)
{
    return base + "/owns-sleep-override";
}

} // namespace quellora::platform::lidguard
