/*
 * Builds a folder path from the top down, one mkdir per prefix, and stops at the first that fails;
 * folders made before that stay.
 */
#include "platform/util/Folders.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace quellora::platform {

Status makeFolders(const std::string& path)
{
    if (path.empty())
        return Status::failure("the data folder has no path");
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        // "/a/b" yields "/a", then, with no slash left, the whole path, which ends the loop.
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        if (partial.empty() || partial == "/")
            continue;
        if (::mkdir(partial.c_str(), 0700) == 0)
            continue;
        const int error = errno;
        struct stat info {};
        // EEXIST also comes for a plain file, which is reported as ENOTDIR.
        if (error == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        return Status::failure("could not create the folder " + partial + ": "
                               + std::generic_category().message(error == EEXIST ? ENOTDIR : error));
    }
    return Status::success();
}

} // namespace quellora::platform
