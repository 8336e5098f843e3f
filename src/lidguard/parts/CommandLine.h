#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellora::lidguard {

// The status of a command line the helper refuses.
constexpr int badCommandLine = 64;

struct CommandLine {
    std::string requestPath;
    std::uint32_t uid = 0;
};

// "--request <path>" and "--uid <decimal>", each anywhere in `arguments`
// (which start with the program's name); the first of each counts. Nothing
// when the command line is bad.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);

// A user id in decimal: an optional "+" or "-" (only before zeros), then
// digits only, at most 4294967295.
std::optional<std::uint32_t> parseUid(const std::string& text);

} // namespace quellora::lidguard
