#pragma once

#include "core/ringing/HardcorePlacement.h"

#include <optional>
#include <vector>

namespace quellora {

// The top-level windows of the desktop, reduced to what placing a floating
// panel needs: owner process, whether it floats above others, and bounds.
class OtherWindowList {
public:
    virtual ~OtherWindowList() = default;

    // Absent when the desktop does not tell (Wayland) or the list cannot be read.
    virtual std::optional<std::vector<HardcorePlacement::OtherWindow>> windows() const = 0;
};

// For desktops that list no windows to their clients.
class NoOtherWindowList final : public OtherWindowList {
public:
    std::optional<std::vector<HardcorePlacement::OtherWindow>> windows() const override { return std::nullopt; }
};

} // namespace quellora
