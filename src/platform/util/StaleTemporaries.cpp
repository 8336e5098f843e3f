/*
 * Clears leftover temporary files from an open folder in two passes: the listing gathers names
 * that match the pattern and are old enough, then each is unlinked relative to the same
 * descriptor. Errors are passed over silently, so callers cannot tell what remained.
 */
#include "platform/util/StaleTemporaries.h"

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

bool isTemporaryFrom(std::string_view pattern, std::string_view name)
{
    // The pattern must have at least six characters, whose ending is not checked here: "a.XXXXXX"
    // gives the prefix "a." and accepts "a.Ab12Cd".
    const std::string_view prefix = pattern.substr(0, pattern.size() - 6);
    return name.size() == pattern.size() && name.starts_with(prefix)
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
              });
}

void removeStaleTemporaries(int folder, std::string_view pattern, std::chrono::seconds age)
{
    // The listing closes the descriptor it is given: hand it a copy.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    // The copy shares the original's position: list from the start.
    ::rewinddir(entries);
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (!isTemporaryFrom(pattern, entry->d_name)
            || ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A modification time in the future gives a negative age, so with a non-negative limit
        // that file stays.
        if (now - std::chrono::system_clock::from_time_t(info.st_mtime) >= age)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    // Unlinking waits until the listing is done, since removing entries during readdir could
    // disturb it.
    for (const std::string& name : stale)
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace quellora::platform
