#pragma once

#include <string>

namespace quellora::platform {

// Whether a file could hold what another user put there. Only this user and
// root may own the file and every folder above it, and nobody else may write
// to them; a folder open to all whose sticky bit keeps others off entries
// not theirs (/tmp) is no risk, since the next folder down is checked too.
struct FileTrust {
    // The file as the kernel finds it, its links resolved; empty when there
    // is none (then `risk` says why).
    std::string realPath;
    // Why another user could have placed or changed it; empty when nobody could.
    std::string risk;

    bool trusted() const { return !realPath.empty() && risk.empty(); }
};

// A regular file is asked for; anything else (a folder, a FIFO) is a risk.
FileTrust checkFileTrust(const std::string& path);

} // namespace quellora::platform
