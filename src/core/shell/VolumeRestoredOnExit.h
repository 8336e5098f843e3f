#pragma once

#include "core/ports/SystemVolume.h"

#include <optional>
#include <vector>

namespace quellora {

// Passes every call to the system volume and remembers the outputs as they
// were before a ring raised them, until the ring puts them back. A program
// ended mid-ring (SIGTERM, logout) restores them on its way out, so the user
// is not left with a loud or unmuted computer.
class VolumeRestoredOnExit final : public SystemVolume {
public:
    explicit VolumeRestoredOnExit(SystemVolume& volume) : m_volume(volume) {}

    std::vector<SavedVolume> enforceAudibleEverywhere(float floor, bool unmute) override;
    void holdAudible(std::optional<float> floor, bool unmute) override;
    void restore(const std::vector<SavedVolume>& saved) override;

    bool hasOutstanding() const { return m_outstanding.has_value(); }
    // The program is on its way out: puts back what a ring changed and has not
    // restored yet, and from then on lets no raise through, so the ring's
    // guard, still ticking until the event loop ends, cannot undo it.
    void restoreForExit();

private:
    SystemVolume& m_volume;
    // The state from before the first raise of the ring in progress.
    std::optional<std::vector<SavedVolume>> m_outstanding;
    bool m_exiting = false;
};

} // namespace quellora
