#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quellora::update {

// The one network access of the update check: a fresh GET of the version
// feed. `done` gets the body of a 200 answer, or nothing when no usable answer
// came (a failed transfer, another status, a time-out, an answer over the
// size cap). It is called once, later, on the caller's thread.
class UpdateFeed {
public:
    using Done = std::function<void(std::optional<std::string> body)>;

    virtual ~UpdateFeed() = default;
    virtual void fetch(Done done) = 0;
};

} // namespace quellora::update
