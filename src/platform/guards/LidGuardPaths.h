#pragma once

#include <cstdint>
#include <string>

namespace quellora::platform::lidguard {

// The places the program shares with the root helper and its install program,
// built in from the same definition as theirs (cmake/LidGuardPaths.cmake), so
// the two sides cannot drift apart.

// The folder the helper works in. Fixed: the helper's side is compiled in and
// never moves.
extern const char* const lidGuardBaseFolder;
// Where the helper and its install program sit, relative to the folder of the
// program's own executable (its bin/): one installed tree finds them under
// /usr, /usr/local or any other prefix.
extern const char* const programFolderFromBin;
// Where the package puts the helper's systemd units.
extern const char* const systemUnitFolder;
// Where `systemctl enable` links an instance of the path unit (its
// WantedBy=paths.target).
inline constexpr const char* enabledPathUnitFolder = "/etc/systemd/system/paths.target.wants";

inline constexpr const char* helperName = "com.dovrel.lidguard";
inline constexpr const char* installProgramName = "com.dovrel.lidguard-install";
inline constexpr const char* pathUnitTemplate = "com.dovrel.lidguard@.path";
inline constexpr const char* serviceUnitTemplate = "com.dovrel.lidguard@.service";

// "com.dovrel.lidguard@<uid>.path": the one instance that watches this user's
// request, enabled by the install program for the user pkexec named.
inline std::string pathUnitInstance(std::uint32_t uid)
{
    return "com.dovrel.lidguard@" + std::to_string(uid) + ".path";
}

// "<base>/requests/<uid>": the one folder of that user, made by the install program.
inline std::string requestFolder(const std::string& base, std::uint32_t uid)
{
    return base + "/requests/" + std::to_string(uid);
}

inline std::string requestFile(const std::string& base, std::uint32_t uid)
{
    return requestFolder(base, uid) + "/request.json";
}

// What the helper serving `uid` last reported: root's file, inside that
// user's own folder so that no other user reads it.
inline std::string helperStatusFile(const std::string& base, std::uint32_t uid)
{
    return requestFolder(base, uid) + "/helper-status";
}

} // namespace quellora::platform::lidguard
