#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace quellora::testing {

// The private sound server of the test run: its two sinks, the default
// output "quellora_external" and the built-in "quellora_speakers".
inline const std::string externalSink = "quellora_external";
inline const std::string speakersSink = "quellora_speakers";

// How long a test waits for something the sound server or a daemon does: far
// longer than it takes on a loaded machine, so only a fault runs it out.
constexpr int deadlineMs = 15000;

bool pulseServerConfigured();
// The configured server is the test run's own (it has both test sinks), so
// the tests may change its default output, volumes and mute states. Such
// tests are named Pulse* and ctest runs them one at a time.
bool isPrivateTestServer();
// Why a test that changes the server's state must not run here, or empty when
// the test run's own server is there.
QString reasonNotToTouchTheServer();

// The configured server is PipeWire's PulseAudio service.
bool serverIsPipeWire();

// Runs pactl with the arguments; its standard output.
QString pactl(const QStringList& arguments);

// Keeps the event loop running until `done` holds or `timeoutMs` passes;
// whether it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs = deadlineMs);

// Records a sink's monitor (what a listener hears: after the sink's volume
// and mute) as 44.1 kHz stereo float, on a connection of its own, stamping
// each piece with the moment it arrived to tell when a frame was heard.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;
    // Louder than this is sound; a null sink's silence is exactly 0.
    static constexpr float audible = 1e-3f;

    // Whether the recording asks the sink for a short latency, as a player
    // or a hardware sink would: an idle null sink otherwise holds up to 2 s
    // of silence in front of anything new.
    enum class SinkLatency { shortened, leftAlone };

    explicit MonitorRecording(const std::string& sink, SinkLatency latency = SinkLatency::shortened);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    bool isRecording() const;
    std::size_t frames() const;
    // The interleaved samples recorded so far.
    std::vector<float> samples() const;
    // The first audible frame at or after `from`.
    std::optional<std::size_t> firstAudibleFrame(std::size_t from = 0) const;
    // When a recorded frame was heard: its place after the piece that came
    // soonest for its place among those that followed it. Pieces come late
    // on a loaded machine, never early, except while the sink idles: an idle
    // null sink hands its monitor blocks of silence ahead of time.
    Clock::time_point timeOfFrame(std::size_t frame) const;

    // How much the sink holds in front of new sound, in seconds: the latency
    // it reports (0 when unknown).
    double queuedInSink() const;
    // Waits until the sink holds no more than a short queue in front of new
    // sound (with a shortened latency, it drains within 2 s).
    bool waitUntilSettled();
    // Waits until `seconds` have been recorded after the first audible frame
    // at or after `from`.
    bool waitUntilHeard(double seconds, std::size_t from = 0);
    // Waits until the last `seconds` recorded, all after frame `from`, are
    // silent.
    bool waitUntilSilent(double seconds, std::size_t from);

    // Stops recording; the interleaved samples.
    std::vector<float> finish();

private:
    struct Capture;
    std::unique_ptr<Capture> m_capture;
};

// A sound server of a test's own (one null sink, "quellora_private", the
// default output, plus any sinks given as module arguments), of the same kind
// as the test run's, for what cannot be done to the shared one: taking the
// server away, or a set of outputs of its own.
class PrivatePulseDaemon {
public:
    // `moreSinks`: module-null-sink arguments, one sink each.
    explicit PrivatePulseDaemon(const QStringList& moreSinks = {});
    ~PrivatePulseDaemon();
    bool running() const { return !m_address.empty(); }
    const std::string& address() const { return m_address; }
    // Runs pactl against this daemon; its standard output.
    QString pactl(const QStringList& arguments) const;
    void kill();
    // Stops the process that answers the PulseAudio protocol without ending
    // it (a server that no longer answers), and lets it go on. Whether it
    // stopped.
    bool pause();
    void resume();

private:
    std::unique_ptr<QProcess> m_process;
    std::string m_folder;
    std::string m_address;
    qint64 m_answeringPid = 0;
};

// Root mean square of one channel over whole seconds [from, to).
double rms(const std::vector<float>& interleaved, double fromSeconds, double toSeconds);
// The loudest 100 ms of a recording (root mean square).
double loudest(const std::vector<float>& interleaved);
double seconds(const std::vector<float>& interleaved);

} // namespace quellora::testing
