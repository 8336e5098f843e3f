#pragma once

namespace quellora::app {

class ShellCallbacks;

// How the application delegate brings the running program up and down.
class ShellLifeCycle {
public:
    virtual ~ShellLifeCycle() = default;

    // The shell that the engine and the store call back; null detaches it
    // before the shell goes away.
    virtual void attachShell(ShellCallbacks* shell) = 0;

    // Start-up, in the order the delegate calls them.
    virtual void startEngine() = 0; // the store, the ring controller's observers and the scheduler
    virtual void startIdleGuard() = 0;
    virtual void startUpdates() = 0;    // drop a stale download, then check (at most daily)
    virtual void syncLaunchAgent() = 0; // when the user wants the program started at login

    // Shutting down.
    virtual void stopIdleGuard() = 0;
    virtual void stopAllLidProtection() = 0;
    virtual void restoreRingVolume() = 0;
    virtual void persistState() = 0;
};

} // namespace quellora::app
