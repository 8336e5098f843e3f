// com.dovrel.lidguard-install: run once through pkexec when the user turns
// the lid guard on. It takes nothing from the user but the numeric user id
// pkexec vouches for: it makes that user's request folder and enables the
// helper's path unit for that user. It only runs as the root-owned copy the
// package installed, never from a build tree.
#include "parts/RequestFolderSetup.h"
#include "parts/SafeFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if !defined(LIDGUARD_BASE_FOLDER) || !defined(LIDGUARD_INSTALLED_PROGRAM) || !defined(LIDGUARD_INSTALLED_HELPER)      \
    || !defined(LIDGUARD_UNIT_FOLDER) || !defined(LIDGUARD_SYSTEMCTL)
#error "the install program's fixed paths must be defined when it is built"
#endif

using namespace quellora::lidguard;

namespace {

constexpr const char* programName = "com.dovrel.lidguard-install";

int refuse(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", programName, why.c_str());
    return 1;
}

std::optional<uid_t> pkexecUid()
{
    const char* text = ::getenv("PKEXEC_UID");
    if (!text || !*text || std::strlen(text) > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    if (value > UINT32_MAX || value == static_cast<uid_t>(-1))
        return std::nullopt;
    return static_cast<uid_t>(value);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A file that only root can change: a root-owned regular file, writable by
// nobody else, in root's folders all the way up.
bool isRootOwnedFile(const std::string& path)
{
    const UniqueFd folder = openRootFolderChain(folderOf(path), false);
    struct stat info {};
    return folder.valid() && ::fstatat(folder.get(), nameOf(path).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(info.st_mode) && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ownPath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// Runs `arguments` (the program's absolute path first) without a shell, with
// a minimal environment; its status, or -1.
int runProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char* environment[] = {path, nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0)
            ::dup2(devNull, STDOUT_FILENO);
        ::execve(argv[0], argv.data(), environment);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main()
{
    if (::geteuid() != 0)
        return refuse("it must run as root, through pkexec");
    // pkexec keeps the caller's umask; the user must be able to pass through
    // root's folders to reach their own.
    ::umask(022);
    const std::string self = ownPath();
    if (self != LIDGUARD_INSTALLED_PROGRAM || !isRootOwnedFile(self))
        return refuse("this copy runs from " + (self.empty() ? std::string("an unknown place") : self)
                      + ", not from its root-owned installed place " LIDGUARD_INSTALLED_PROGRAM
                        "; install Quellora's package to use Razu-Rodaru");
    for (const char* file : {LIDGUARD_INSTALLED_HELPER, LIDGUARD_UNIT_FOLDER "/com.dovrel.lidguard@.path",
                             LIDGUARD_UNIT_FOLDER "/com.dovrel.lidguard@.service"})
        if (!isRootOwnedFile(file))
            return refuse(std::string(file) + " is missing or not root's own file; reinstall Quellora's package");
    const std::optional<uid_t> uid = pkexecUid();
    if (!uid)
        return refuse("it must be started through pkexec, which names the user it serves");
    if (*uid == 0)
        return refuse("Razu-Rodaru serves a desktop user, not root");
    const passwd* user = ::getpwuid(*uid);
    if (!user)
        return refuse("user " + std::to_string(*uid) + " is unknown");
    const gid_t gid = user->pw_gid;

    std::string failure;
    if (!makeUserRequestFolder(LIDGUARD_BASE_FOLDER, *uid, gid, failure))
        return refuse(failure);
    // A marker left by a helper that ended abruptly stays: its logind lock
    // ended with that helper, so it guards nothing, and the next helper run
    // clears it. Removing it here could only confuse a helper that runs now.

    const std::string pathUnit = "com.dovrel.lidguard@" + std::to_string(*uid) + ".path";
    if (runProgram({LIDGUARD_SYSTEMCTL, "daemon-reload"}) != 0)
        return refuse("systemctl daemon-reload failed");
    if (const int status = runProgram({LIDGUARD_SYSTEMCTL, "enable", "--now", pathUnit}); status != 0)
        return refuse("systemctl enable --now " + pathUnit + " failed (status " + std::to_string(status) + ")");
    return 0;
}
