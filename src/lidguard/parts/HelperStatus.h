#pragma once

#include <sys/types.h>

#include <string>

namespace quellora::lidguard {

// What the helper is doing, for the application's status line, in a root-owned
// file of mode 644 that the user reads inside their own request folder:
// "<base>/requests/<uid>/helper-status". The folder (mode 700) keeps it from
// every other user. The file itself is root's one file for that user,
// "<base>/status/<uid>" in root's own folder (mode 700), rewritten in place
// under an exclusive flock() at every change and linked into the request
// folder whenever that name is not it: a user who moves the name away keeps a
// name of the same file, never a new file of root's. Readers take a shared
// flock() to see each report whole. "requests" (mode 711) keeps users from
// listing it, not from finding a folder in it: anyone who tries an id sees
// whether that user has set the guard up, and when their folder last changed.
// Its lines, each "key=value":
//   state=holding|stopped|failed
//   reason=request|no-request|low-battery|too-hot|terminated|lock-failed
//   pid=<the helper's process id>
//   time=<seconds since 1970 UTC, with three decimals>
//   boot=<the kernel's boot id, /proc/sys/kernel/random/boot_id>
// "holding" (reason "request") means the lock is held, so a closed lid does not
// put the computer to sleep; it holds only while process `pid` of boot `boot`
// lives, since the lock ends with it (a crash or a power cut leaves "holding"
// behind). "stopped" and "failed" mean the lock is gone; "stopped" for
// "low-battery" or "too-hot" comes from a helper that goes on running and
// reports "holding" again once the reason passes.
enum class HelperState { holding, stopped, failed };
enum class HelperReason { request, noRequest, lowBattery, tooHot, terminated, lockFailed };

inline constexpr const char* helperStatusFileName = "helper-status";
inline constexpr const char* helperStatusFolderName = "status";
// Where earlier helpers wrote the status, "<base>/helper-status-<uid>", in
// sight of every user.
std::string oldHelperStatusFileName(uid_t uid);
std::string formatHelperStatus(HelperState state, HelperReason reason, pid_t pid, double time,
                               const std::string& bootId);

// Writes the status of the helper serving `uid` into root's one file for that
// user under `baseFolderFd` and links it into `userFolderFd`, the user's
// request folder; whether that worked.
bool writeHelperStatus(int baseFolderFd, int userFolderFd, uid_t uid, HelperState state, HelperReason reason,
                       double time);

} // namespace quellora::lidguard
