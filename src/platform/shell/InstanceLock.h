#pragma once

#include <optional>
#include <string>

namespace quellora::platform {

// The alarm clock's hold on its state: an exclusive lock (flock) on a file
// beside the state file, let go of by the kernel when the process ends,
// however it ends. Every launch that would read and write that state file
// meets this one lock, whatever its environment says about the session
// (runtime folder, host name, cache folder).
//
// Only a file that no other user can have placed or changed is relied on:
// this user's own regular file, closed to others' writes, and no link, in
// folders that only this user or root can change, every one of them up to
// the root. A folder another user could rename away would let a later launch
// make a fresh one with a fresh lock, and be a second clock.
//
// The file also names the socket on which its holder listens, so that a
// launch whose environment would look elsewhere still finds the clock.
class InstanceLock {
public:
    enum class Claim {
        taken,
        heldElsewhere,
        failed, // the file cannot be made, trusted or locked: `failure()` says why
    };

    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Makes the folders on the way and the file where they are missing.
    Claim take();
    void release();
    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    const std::string& failure() const { return m_failure; }

    // While held: where later launches reach this process; empty for nowhere.
    void recordSocket(const std::string& socketPath);
    // What the holder recorded; absent when nothing usable is there.
    std::optional<std::string> recordedSocket() const;

private:
    std::string m_path;
    std::string m_failure;
    int m_fd = -1;
};

} // namespace quellora::platform
