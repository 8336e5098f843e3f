#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellora::lidguard {

// The request the application rewrites every two seconds while it wants the
// lid guard, as JSON: {"pid":…,"uid":…,"heartbeat":…,"sessionID":"…"}.
struct RequestRecord {
    std::int32_t pid = 0;
    std::uint32_t uid = 0;
    double heartbeat = 0.0; // seconds since 1970 UTC
    std::string sessionID;  // canonical upper-case UUID
};

// Larger files are never read: the record is about a hundred bytes.
constexpr std::size_t maxRequestBytes = 4096;

// Decodes the record strictly: one JSON object holding the four members with
// the right types once each; further members may only hold plain values
// (string, number, true, false, null). Anything else, including nesting,
// repeated names, bad escapes, control characters and trailing text, is no
// record.
std::optional<RequestRecord> parseRequestRecord(std::string_view text);

} // namespace quellora::lidguard
