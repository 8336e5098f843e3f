#include "RequestFolderSetup.h"

#include "SafeFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quellora::lidguard {

bool makeUserRequestFolder(const std::string& base, uid_t uid, gid_t gid, std::string& failure)
{
    const std::string requestsPath = base + "/requests";
    const UniqueFd requests = openRootFolderChain(requestsPath, true);
    if (!requests.valid()) {
        failure = "could not create " + requestsPath + " as root's own folder";
        return false;
    }
    // Users pass through to their own folder but cannot list the others. That
    // keeps the ids from a glance, not from a search: anyone may try an id and
    // look at that folder's owner and times.
    if (::fchmod(requests.get(), 0711) != 0) {
        failure = "could not close " + requestsPath + " to listing: " + std::string(std::strerror(errno));
        return false;
    }
    const std::string name = std::to_string(uid);
    if (::mkdirat(requests.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        failure = "could not create the request folder: " + std::string(std::strerror(errno));
        return false;
    }
    // Handed over through the descriptor, so what is checked is what changes.
    const UniqueFd folder(::openat(requests.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() || ::fchown(folder.get(), uid, gid) != 0 || ::fchmod(folder.get(), 0700) != 0) {
        failure = requestsPath + "/" + name + " is not a folder that can be handed to its user";
        return false;
    }
    return true;
}

} // namespace quellora::lidguard
