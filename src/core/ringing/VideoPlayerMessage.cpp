/*
 * Reads one message of the video page into a state, a failure flag or both, and gives nothing if
 * neither is found.
 */
#include "core/ringing/VideoPlayerMessage.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace quellora {

std::optional<VideoPlayerMessage> VideoPlayerMessage::read(const nlohmann::json& message)
{
    if (!message.is_object())
        return std::nullopt;
    VideoPlayerMessage result;
    if (const auto state = message.find("state"); state != message.end()) {
        // Unsigned comes first because is_number_integer is true for unsigned values too, and a
        // huge one would not fit int64. A state outside int, such as 3000000000, is ignored rather
        // than cut down.
        if (state->is_number_unsigned()) {
            const auto value = state->get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                result.state = static_cast<int>(value);
        } else if (state->is_number_integer()) {
            const auto value = state->get<std::int64_t>();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                result.state = static_cast<int>(value);
        }
    }
    result.failed = message.contains("error");
    if (!result.state && !result.failed)
        return std::nullopt;
    return result;
}

} // namespace quellora
