#pragma once

#include "core/json/JsonReader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// The case whose raw string is `raw` (exact, case-sensitive); the cases are
// numbered in the order of `raws`.
template <typename Enum, std::size_t N>
std::optional<Enum> enumFromRaw(const std::array<std::string_view, N>& raws, std::string_view raw)
{
    for (std::size_t i = 0; i < N; ++i)
        if (raws[i] == raw)
            return static_cast<Enum>(i);
    return std::nullopt;
}

// Decodes an enumeration written as its raw string; an unknown string fails.
template <typename Enum, typename FromRaw>
Status decodeEnum(const nlohmann::json& value, Enum& out, std::string_view path, FromRaw fromRaw, std::string_view what)
{
    std::string raw;
    if (auto status = json::decode(value, raw, path); !status)
        return status;
    const auto parsed = fromRaw(raw);
    if (!parsed)
        return json::failure(path, "unknown " + std::string(what) + " \"" + raw.substr(0, 40) + "\"");
    out = *parsed;
    return Status::success();
}

} // namespace quellora
