#pragma once

#include "core/util/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// The stages an evolution runs between, as "--from" and "--to" give them.
struct EvolutionStages {
    int from = 4;
    int to = 5;

    bool operator==(const EvolutionStages&) const = default;
};

// What "--render-evolution" was asked to do.
struct EvolutionRenderRequest {
    std::string folder = "evolution-render";
    EvolutionStages stages;
    std::optional<std::int64_t> maxBytes;

    bool operator==(const EvolutionRenderRequest&) const = default;
};

namespace EvolutionCommandLine {

inline constexpr std::string_view renderFlag = "--render-evolution";
inline constexpr std::string_view fromFlag = "--from";
inline constexpr std::string_view toFlag = "--to";
inline constexpr std::string_view maxBytesFlag = "--max-bytes";
inline constexpr int lastStage = 7;

// The argument right after the first occurrence of `flag`; nothing when the
// flag is missing or is the last argument.
std::optional<std::string_view> valueAfter(const std::vector<std::string>& arguments, std::string_view flag);

// "--from" defaults to 4, "--to" to the stage after "--from"; a value that is
// not a whole decimal number counts as missing. Only the stages 0 to 7 are
// accepted: any other number is refused, and so is "--from 7" without a
// "--to", since the last stage has no next one (an evolution from it must
// name its end, e.g. "--to 7").
Result<EvolutionStages> stages(const std::vector<std::string>& arguments);

// The render's folder is whatever follows "--render-evolution" (even an
// argument starting with "--"), "evolution-render" when nothing does; an
// empty one is refused. "--max-bytes" is a positive limit in bytes; a value
// that is not a whole number counts as no limit, zero, a negative value or
// one beyond 64 bits is refused.
Result<EvolutionRenderRequest> renderRequest(const std::vector<std::string>& arguments);

} // namespace EvolutionCommandLine

} // namespace quellora
