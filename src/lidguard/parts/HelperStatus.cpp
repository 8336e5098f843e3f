#include "HelperStatus.h"

#include "SafeFolders.h"

#include <unistd.h>

#include <cstdio>

namespace quellora::lidguard {

namespace {

const char* stateName(HelperState state)
{
    switch (state) {
    case HelperState::holding: return "holding";
    case HelperState::stopped: return "stopped";
    case HelperState::failed: return "failed";
    }
    return "failed";
}

const char* reasonName(HelperReason reason)
{
    switch (reason) {
    case HelperReason::request: return "request";
    case HelperReason::noRequest: return "no-request";
    case HelperReason::lowBattery: return "low-battery";
    case HelperReason::tooHot: return "too-hot";
    case HelperReason::terminated: return "terminated";
    case HelperReason::lockFailed: return "lock-failed";
    }
    return "lock-failed";
}

} // namespace

std::string helperStatusFileName(uid_t uid)
{
    return "helper-status-" + std::to_string(uid);
}

std::string formatHelperStatus(HelperState state, HelperReason reason, pid_t pid, double time)
{
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", time);
    return std::string("state=") + stateName(state) + "\nreason=" + reasonName(reason) + "\npid="
           + std::to_string(pid) + "\ntime=" + when + "\n";
}

bool writeHelperStatus(int baseFd, uid_t uid, HelperState state, HelperReason reason, double time)
{
    return writeFileAtomically(baseFd, helperStatusFileName(uid), formatHelperStatus(state, reason, ::getpid(), time),
                               0644);
}

} // namespace quellora::lidguard
