#pragma once

#include "core/ports/LidGuardHelperStatus.h"
#include "platform/guards/LidGuardPaths.h"

#include <cstdint>
#include <string>

namespace quellora::platform {

// The helper's state as its owner marker shows it: the helper keeps the
// marker exactly while it holds the computer awake, so a root-owned marker
// means holding and anything else means not holding (no reason is known).
class OwnerMarkerHelperStatus final : public LidGuardHelperStatus {
public:
    // `trustedOwner`: whose marker counts; root's, except in tests.
    explicit OwnerMarkerHelperStatus(std::string baseFolder = lidguard::kBaseFolder, std::uint32_t trustedOwner = 0);

    LidGuardHelperActivity activity() const override;

private:
    std::string m_marker;
    std::uint32_t m_trustedOwner;
};

} // namespace quellora::platform
