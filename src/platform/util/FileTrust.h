#pragma once

#include <string>

namespace quellora::platform {

// Whether a file could hold what another user put there. Only this user and
// root may own the file and every folder above it, and nobody else may write
// to them (a group that holds this user alone counts as nobody else); a folder open to all whose sticky bit keeps others off entries
// not theirs (/tmp) is no risk, since the next folder down is checked too.
// The file is judged as what it is: a link is a risk, wherever it leads,
// since what it leads to says nothing of who could change the link.
struct FileTrust {
    // The file in its folder, the links on the way to that folder resolved;
    // empty when there is none (then `risk` says why).
    std::string realPath;
    // Why another user could have placed or changed it; empty when nobody could.
    std::string risk;

    bool trusted() const { return !realPath.empty() && risk.empty(); }
};

// A regular file is asked for; anything else (a link, a folder, a FIFO) is a risk.
FileTrust checkFileTrust(const std::string& path);

} // namespace quellora::platform
