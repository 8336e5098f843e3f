#include "platform/guards/OwnerMarkerHelperStatus.h"

#include <sys/stat.h>

namespace quellora::platform {

OwnerMarkerHelperStatus::OwnerMarkerHelperStatus(std::string baseFolder, std::uint32_t trustedOwner)
    : m_marker(lidguard::ownerMarker(baseFolder)), m_trustedOwner(trustedOwner)
{
}

LidGuardHelperActivity OwnerMarkerHelperStatus::activity() const
{
    // Only the helper can put a root-owned file there; a link or a file of
    // anyone else says nothing about it.
    struct stat info {};
    if (::lstat(m_marker.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == m_trustedOwner)
        return LidGuardHelperActivity::holding;
    return LidGuardHelperActivity::notHolding;
}

} // namespace quellora::platform
