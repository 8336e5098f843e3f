#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quellora {

// One alarm output as it was before a ring raised it.
struct SavedVolume {
    std::string device;          // the output's stable name
    std::optional<float> volume; // absent when it could not be read
    bool muted = false;

    bool operator==(const SavedVolume&) const = default;
};

// The system volume of the outputs an alarm must be heard on (the default
// output and the built-in speakers). Outputs that cannot be read or written
// are skipped silently.
class SystemVolume {
public:
    virtual ~SystemVolume() = default;

    // Unmutes (when asked) and raises every alarm output to at least `floor`;
    // returns each output's state from before, in output order.
    virtual std::vector<SavedVolume> enforceAudibleEverywhere(float floor, bool unmute) = 0;
    // Undoes a lowering or muting by the user during the ring.
    virtual void holdAudible(std::optional<float> floor, bool unmute) = 0;
    // Puts every saved output back as it was.
    virtual void restore(const std::vector<SavedVolume>& saved) = 0;
};

} // namespace quellora
