#pragma once

#include "core/ports/LidGuardHelperStatus.h"
#include "platform/guards/LidGuardPaths.h"

#include <cstdint>
#include <string>

namespace quellora::platform {

// What the helper serving this user last reported in its status file
// ("<base>/requests/<uid>/helper-status", root's, lines of key=value: state, reason,
// pid, time, boot). The file is read as hostile input: only root's own small
// regular file, in exactly the helper's form, says anything. The lid counts as
// covered only while that report says "holding" and its helper process of this
// boot still lives, since the helper's lock ends with it; a report of an
// earlier boot, or one that cannot be read, means not holding.
class StatusFileHelperStatus final : public LidGuardHelperStatus {
public:
    // `trustedOwner`: whose status file and helper process count; root's,
    // except in tests.
    explicit StatusFileHelperStatus(std::uint32_t uid, std::string baseFolder = lidguard::lidGuardBaseFolder,
                                    std::uint32_t trustedOwner = 0);

    LidGuardHelperActivity activity() const override;

private:
    bool isLiveHelper(long pid) const;

    std::string m_path;
    std::uint32_t m_trustedOwner;
    std::string m_bootId;
};

} // namespace quellora::platform
