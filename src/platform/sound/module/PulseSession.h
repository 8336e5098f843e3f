#pragma once

#include "core/util/Result.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellora::platform {

// What the alarm code needs to know of one output (a PulseAudio sink).
struct SinkInfo {
    std::string name;
    std::string description;
    std::uint32_t index = PA_INVALID_INDEX;
    // The active port's type (PA_DEVICE_PORT_TYPE_*; unknown without a port
    // or from a server older than 14) and name ("analog-output-speaker",
    // "hdmi-output-0", "[Out] Headphones", ...).
    int activePortType = PA_DEVICE_PORT_TYPE_UNKNOWN;
    std::string activePortName;
    // Properties of the device behind the sink: "device.form_factor"
    // ("internal", "headphone", ...), "device.profile.name" ("analog-stereo",
    // "hdmi-stereo", "iec958-stereo", ...) and "device.bus" ("pci", "usb",
    // "bluetooth", ...).
    std::string formFactor;
    std::string profileName;
    std::string bus;
    std::vector<pa_volume_t> channelVolumes;
    pa_channel_map channelMap{};
    bool muted = false;
    // The sink's own latency, in microseconds.
    std::uint64_t latencyUsec = 0;
};

// One connection to the sound server on a threaded mainloop of its own.
// Pulse's thread only signals waiters and calls the hooks given here; the
// hooks must not touch application state themselves (they post to the main
// thread). A lost server leaves the session failed for good: the owner makes
// a new one.
class PulseSession {
public:
    struct Hooks {
        // A sink or the server's defaults changed (called on Pulse's thread).
        std::function<void()> changed;
        // The connection failed or was closed by the server (Pulse's thread).
        std::function<void()> lost;
    };

    // Connects within `timeout` to `server` (empty: the user's own server, as
    // the environment says); nothing when no server answers.
    static std::shared_ptr<PulseSession> connect(Hooks hooks, std::chrono::milliseconds timeout,
                                                 const std::string& server = {});
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool isGood() const;
    // Drops the hooks, for an owner that goes away before its session does.
    void clearHooks();

    std::optional<std::string> defaultSinkName();
    std::vector<SinkInfo> sinks();
    // Failures carry the server's reason ("No such entity", ...).
    Result<SinkInfo> sink(const std::string& name);
    Status setSinkVolume(const std::string& name, const std::vector<pa_volume_t>& channels);
    Status setSinkMute(const std::string& name, bool muted);

    pa_threaded_mainloop* mainloop() const { return m_loop; }
    pa_context* context() const { return m_context; }

    // Holds the mainloop lock for a scope (never on Pulse's own thread).
    class Lock {
    public:
        explicit Lock(const PulseSession& session) : m_loop(session.m_loop) { pa_threaded_mainloop_lock(m_loop); }
        ~Lock() { pa_threaded_mainloop_unlock(m_loop); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    // Waits (lock held) until the operation ends; false when it failed, the
    // connection broke meanwhile or the server did not answer in time.
    bool wait(pa_operation* operation);
    // Waits (lock held) until `done` holds, the connection breaks or the
    // server has not answered for answerTimeout; whether `done` held. A
    // server that stops answering must not freeze the program: the session
    // then counts as failed, and its owner makes a new one.
    bool waitUntil(const std::function<bool()>& done);
    static constexpr std::chrono::milliseconds answerTimeout{3000};

    // Starts (lock held) an operation that answers success or failure, given
    // the callback and userdata to pass it, and waits for the answer; a
    // failure says why.
    using SuccessOperation = std::function<pa_operation*(pa_context_success_cb_t callback, void* userdata)>;
    Status runForSuccess(const SuccessOperation& start);
    // Why the last request failed (lock held), as the server or the library
    // put it.
    std::string lastError() const;

    // Stream callbacks that only wake the thread waiting on the loop passed
    // as userdata (a change of state, an answer).
    static void wakeOnStreamChange(pa_stream* stream, void* loop);
    static void wakeOnStreamAnswer(pa_stream* stream, int success, void* loop);

private:
    PulseSession() = default;
    // Waits (lock held) until `done` holds, the connection fails or
    // `timeout` passes; whether `done` held, and in `timedOut` whether the
    // time ran out.
    bool waitWithin(const std::function<bool()>& done, std::chrono::milliseconds timeout, bool& timedOut);
    static void onContextState(pa_context* context, void* self);
    static void onSubscription(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    Hooks m_hooks;
    std::atomic<bool> m_lostReported{false};
    bool m_stalled = false; // under the lock
};

} // namespace quellora::platform
