#include "platform/util/FileTrust.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

// Whether `gid` is this user's own group that nobody else is in: a user
// private group, as Debian makes one for each user, and where a umask of 002
// leaves the user's folders group-writable. Its write bit lets nobody else in.
bool groupOfThisUserAlone(gid_t gid)
{
    if (gid != ::getegid())
        return false;
    std::vector<char> buffer(16384);
    struct passwd user {};
    struct passwd* userFound = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size() / 2, &userFound) != 0 || !userFound)
        return false;
    struct group group {};
    struct group* groupFound = nullptr;
    char* groupBuffer = buffer.data() + buffer.size() / 2;
    if (::getgrgid_r(gid, &group, groupBuffer, buffer.size() / 2, &groupFound) != 0 || !groupFound)
        return false;
    if (std::strcmp(group.gr_name, user.pw_name) != 0)
        return false;
    for (char** member = group.gr_mem; member && *member; ++member) {
        if (std::strcmp(*member, user.pw_name) != 0)
            return false;
    }
    return true;
}

// Why another user could change the entry at `path`, or empty.
std::string entryRisk(const std::string& path, const struct stat& info)
{
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return path + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    const bool othersMayWrite = (info.st_mode & S_IWOTH) != 0
        || ((info.st_mode & S_IWGRP) != 0 && !groupOfThisUserAlone(info.st_gid));
    if (!othersMayWrite)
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
