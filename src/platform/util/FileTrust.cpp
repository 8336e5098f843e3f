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
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Links on the way to the folder are followed: every folder the file
    // really lies under is judged below. The file itself is not followed.
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) {
        trust.risk = path + ": " + std::generic_category().message(errno);
        return trust;
    }
    std::string entry = resolved;
    entry += (entry == "/" ? "" : "/") + name;
    struct stat info {};
    if (::lstat(entry.c_str(), &info) != 0) {
        trust.risk = path + ": " + std::generic_category().message(errno);
        return trust;
    }
    trust.realPath = entry;
    if (S_ISLNK(info.st_mode)) {
        trust.risk = entry + " is a link";
        return trust;
    }
    if (!S_ISREG(info.st_mode)) {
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
