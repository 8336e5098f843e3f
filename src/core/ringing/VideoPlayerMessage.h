#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace quellora {

// What one message of the video page says: a player state, a failure, or
// both. Only an object counts; "state" counts when it is an integer, and
// "error" counts when present, whatever its value.
struct VideoPlayerMessage {
    std::optional<int> state;
    bool failed = false;

    // Nothing for a message of any other shape (or one that says nothing).
    static std::optional<VideoPlayerMessage> read(const nlohmann::json& message);
};

} // namespace quellora
