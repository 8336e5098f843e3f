#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace quellora::testing {

// The private sound server of the test run: its two sinks, the default
// output "quellora_external" and the built-in "quellora_speakers".
inline const std::string kExternalSink = "quellora_external";
inline const std::string kSpeakersSink = "quellora_speakers";

bool pulseServerConfigured();
// The configured server is the test run's own (it has both test sinks), so
// the tests may change its default output, volumes and mute states.
bool isPrivateTestServer();
// Why a test that changes the server's state must not run here, or empty when
// the test run's own server is there.
QString reasonNotToTouchTheServer();

// Sound tests share one server; this lock keeps them from running at once
// (ctest starts every test as its own process).
class PulseTestLock {
public:
    PulseTestLock();
    ~PulseTestLock();
    PulseTestLock(const PulseTestLock&) = delete;
    PulseTestLock& operator=(const PulseTestLock&) = delete;

private:
    int m_fd = -1;
};

// Runs pactl with the arguments; its standard output.
QString pactl(const QStringList& arguments);

// Records a sink's monitor (what a listener hears: after the sink's volume
// and mute) as 44.1 kHz stereo float while the event loop runs.
class MonitorRecording {
public:
    explicit MonitorRecording(const std::string& sink);
    ~MonitorRecording();
    // Stops recording; the interleaved samples.
    std::vector<float> finish();

private:
    std::unique_ptr<QProcess> m_process;
};

// A sound server of a test's own (one null sink, "quellora_private", plus
// any sinks given as module arguments), for what cannot be done to the
// shared one: taking the server away, or a set of outputs of its own.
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
    // Stops the daemon without ending it (a server that no longer answers),
    // and lets it go on.
    void pause();
    void resume();

private:
    std::unique_ptr<QProcess> m_process;
    std::string m_folder;
    std::string m_address;
};

// Root mean square of one channel over whole seconds [from, to).
double rms(const std::vector<float>& interleaved, double fromSeconds, double toSeconds);

// Keeps the event loop running for a while.
void waitMs(int milliseconds);

} // namespace quellora::testing
