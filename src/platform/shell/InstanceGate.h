#pragma once

#include "core/util/Result.h"
#include "platform/shell/HandOffRequest.h"

#include <optional>
#include <string>

namespace quellora::platform {

// Where the single-instance lock and the activation socket of the program
// live: $XDG_RUNTIME_DIR, which only the user can enter. Without it (or when
// it is not private), a folder of this machine's own in the user's cache
// folder; only where the home has none, /tmp/dovrel-<uid>. Each must be the
// user's own, mode 0700, and no link: one that another user made first is
// passed over, with a log line.
Result<std::string> runtimeDirectory();

// One running alarm clock per user. The first launch takes an advisory lock
// (released by the kernel when the process ends, however it ends) and later
// listens on a socket beside it; a later launch finds the lock held and asks
// the running one, over that socket, to come to the front.
//
// Plain POSIX: it runs before any Qt object exists, so a launch that hands off
// creates nothing else.
class InstanceGate {
public:
    enum class Outcome {
        primary,    // this process is the alarm clock: it holds the lock
        handedOff,  // a running instance of this user took the request
        standalone, // the lock or the hand-off failed: run anyway, unguarded
    };

    // What a later launch asks of the running one.
    enum class Request {
        bringForward,     // a start by the user: show the main window
        stayInBackground, // a start by our own units: just be running
    };

    explicit InstanceGate(std::string applicationId);
    ~InstanceGate();
    InstanceGate(const InstanceGate&) = delete;
    InstanceGate& operator=(const InstanceGate&) = delete;

    // `tokens` go with a bring-forward, so that the desktop lets the running
    // clock's window come to the front.
    Outcome claimOrHandOff(Request request = Request::bringForward, const LaunchTokens& tokens = {});
    // Lets go of the lock (a start that must wait for a display first), so
    // that a launch meanwhile becomes the alarm clock instead of waiting on
    // this one.
    void release();

    const std::string& socketPath() const { return m_socketPath; }

    // The running clock's answer to a request it took (HandOffRequest.h).
    static constexpr const char* activateAnswer = "ok\n";

private:
    // primary when this process now holds the lock, standalone when the lock
    // cannot be used at all, absent when another process holds it.
    std::optional<Outcome> claimLock();
    Status handOff(Request request, const LaunchTokens& tokens) const;
    // One connection: sends `line`, waits for the answer.
    Status exchange(const std::string& line) const;

    std::string m_applicationId;
    std::string m_lockPath;
    std::string m_socketPath;
    int m_lockFd = -1;
};

// The user id of the process at the other end of a connected local socket.
Result<unsigned> peerUserId(int socketFd);

} // namespace quellora::platform
