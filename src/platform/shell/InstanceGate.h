#pragma once

#include "core/util/Result.h"
#include "platform/shell/HandOffRequest.h"
#include "platform/shell/InstanceLock.h"

#include <chrono>
#include <functional>
#include <string>

namespace quellora::platform {

// Where the activation socket of the program lives: $XDG_RUNTIME_DIR, which
// only the user can enter. Without it (or when it is not private), a folder
// of this machine's own in the user's cache folder; only where the home has
// none, /tmp/dovrel-<uid> (`sharedTemporary` stands for /tmp). Each must be
// the user's own, mode 0700, and no link: one that another user made first is
// passed over, with a log line. Which one a launch finds decides only where
// it looks for the clock's socket, never whether a second clock starts
// (InstanceLock).
Result<std::string> runtimeDirectory(const std::string& sharedTemporary = "/tmp");

// One running alarm clock per state file. The first launch takes the lock
// beside the state file (InstanceLock) and later listens on a socket in its
// runtime folder; a later launch finds the lock held and asks the running
// one, over that socket, to come to the front. A launch that gets no answer
// within a few seconds, or cannot take or trust the lock at all, is no clock:
// it never rings or writes, and says why.
//
// Plain POSIX: it runs before any Qt object exists, so a launch that hands off
// creates nothing else.
class InstanceGate {
public:
    enum class Outcome {
        primary,     // this process is the alarm clock: it holds the lock
        handedOff,   // the running clock took the request; `answer()` is its answer
        notAnswered, // another process holds the lock and took no request in time
        failed,      // the lock cannot be used (`failure()` says why): no clock may run
    };

    // What a later launch asks of the running one.
    enum class Request {
        bringForward,     // a start by the user: show the main window
        stayInBackground, // a start by our own units: just be running
        quit,             // "--quit": end, as the tray menu's Quit does
    };

    // Where the lock and the socket are: the user's own unless a test says.
    struct Places {
        std::string dataFolder;                             // the state file's folder
        std::function<Result<std::string>()> runtimeFolder; // where the clock listens
    };
    static Places usersPlaces();

    // A launch waits no longer than this for the running clock's answer,
    // connecting included.
    static constexpr std::chrono::seconds answerDeadline{5};

    explicit InstanceGate(std::string applicationId, Places places = usersPlaces());
    ~InstanceGate();
    InstanceGate(const InstanceGate&) = delete;
    InstanceGate& operator=(const InstanceGate&) = delete;

    // `tokens` go with a bring-forward, so that the desktop lets the running
    // clock's window come to the front.
    Outcome claimOrHandOff(Request request = Request::bringForward, const LaunchTokens& tokens = {});
    // Lets go of the locks (a start that must wait for a display first), so
    // that a launch meanwhile becomes the alarm clock instead of waiting on
    // this one.
    void release();

    // Where this process listens once it is the clock; empty when it has no
    // private folder for a socket (later launches then cannot reach it).
    const std::string& socketPath() const { return m_socketPath; }
    const std::string& lockPath() const { return m_lock.path(); }
    const std::string& failure() const { return m_failure; }
    HandOffAnswer answer() const { return m_answer; }

private:
    InstanceLock::Claim claimLocks();
    Status handOff(Request request, const LaunchTokens& tokens, std::chrono::steady_clock::time_point deadline);
    // One connection: sends `line`, waits for the answer until `deadline`.
    Result<HandOffAnswer> exchange(const std::string& socketPath, const std::string& line,
                                   std::chrono::steady_clock::time_point deadline) const;

    std::string m_applicationId;
    Places m_places;
    InstanceLock m_lock;
    // Beside the socket: one listener per socket path, and a clock of an
    // earlier version, which locks only this file, is found by it.
    int m_socketLockFd = -1;
    std::string m_socketLockPath;
    std::string m_socketPath;
    std::string m_failure;
    HandOffAnswer m_answer = HandOffAnswer::done;
};

// The user id of the process at the other end of a connected local socket.
Result<unsigned> peerUserId(int socketFd);

} // namespace quellora::platform
