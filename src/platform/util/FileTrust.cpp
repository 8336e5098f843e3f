#include "platform/util/FileTrust.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

// Why another user could change the entry at `path`, or empty.
std::string entryRisk(const std::string& path, const struct stat& info)
{
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return path + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return {};
    if (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0)
        return {};
    return path + " is writable by other users";
}

} // namespace

FileTrust checkFileTrust(const std::string& path)
{
    FileTrust trust;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
        trust.risk = path + ": " + std::generic_category().message(errno);
        return trust;
    }
    trust.realPath = resolved;
    std::string entry = trust.realPath;
    struct stat info {};
    if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        trust.risk = entry + " is not a regular file";
        return trust;
    }
    for (;;) {
        if (auto risk = entryRisk(entry, info); !risk.empty()) {
            trust.risk = std::move(risk);
            return trust;
        }
        if (entry == "/")
            return trust;
        entry.erase(entry.find_last_of('/'));
        if (entry.empty())
            entry = "/";
        if (::lstat(entry.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            trust.risk = entry + " is not a folder";
            return trust;
        }
    }
}

} // namespace quellora::platform
