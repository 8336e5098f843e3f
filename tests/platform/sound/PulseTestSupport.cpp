/*
 * Gives the sound tests their tools: running pactl, recording what a sink plays, starting a
 * separate server and measuring loudness. A recording is filled by Pulse's thread through a read
 * callback while the test thread polls it, so its samples and arrival times are shared under the
 * session's lock. The wait methods turn seconds into frames at one fixed rate and poll through
 * waitFor, which keeps the event loop going. A private server is run by a script; its address and
 * the id of its answering process are read back from files in its folder.
 */
#include "PulseTestSupport.h"

#include "platform/sound/module/PulseSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <csignal>

namespace quellora::testing {

namespace {

constexpr double rate = 44100.0;

// An empty `server` leaves the environment as inherited; otherwise only the child's copy gets the
// other PULSE_SERVER. The exit code isn't looked at: a pactl that can't start gives empty text, so
// callers that search the output find nothing and answer false.
QString runPactl(const QStringList& arguments, const QString& server)
{
    QProcess process;
    if (!server.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_SERVER", server);
        process.setProcessEnvironment(environment);
    }
    process.start("pactl", arguments);
    process.waitForFinished(deadlineMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

bool pulseServerConfigured()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

bool isPrivateTestServer()
{
    const QString sinks = pactl({"list", "short", "sinks"});
    return sinks.contains(QString::fromStdString(externalSink)) && sinks.contains(QString::fromStdString(speakersSink));
}

QString reasonNotToTouchTheServer()
{
    // Asked first, so that without PULSE_SERVER no pactl runs against whatever server it would
    // find by default.
    if (!pulseServerConfigured())
        return QStringLiteral("PULSE_SERVER is not set: no private sound server for this run");
    if (!isPrivateTestServer())
        return QStringLiteral("PULSE_SERVER is not the test run's own server (no quellora_external and "
                              "quellora_speakers sinks); its settings are left alone");
    return {};
}

bool serverIsPipeWire()
{
    // "Server Name: PulseAudio (on PipeWire 0.3.65)"
    return pactl({"info"}).contains(QStringLiteral("(on PipeWire "));
}

QString pactl(const QStringList& arguments)
{
    return runPactl(arguments, {});
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// The read callback holds a raw pointer to this, so it must stay at one address, behind the
// unique_ptr, until finish() has removed the callback.
struct MonitorRecording::Capture {
    std::string sink;
    std::shared_ptr<platform::PulseSession> session;
    pa_stream* stream = nullptr;
    // Both under the session's lock: Pulse's thread appends.
    std::vector<float> samples;
    // After each piece: how many frames had come, and when.
    std::vector<std::pair<std::size_t, Clock::time_point>> arrivals;

    static void onRead(pa_stream* stream, std::size_t, void* self)
    {
        auto* capture = static_cast<Capture*>(self);
        while (pa_stream_readable_size(stream) > 0) {
            const void* data = nullptr;
            std::size_t bytes = 0;
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                return;
            const std::size_t count = bytes / sizeof(float);
            if (data) {
                const auto* floats = static_cast<const float*>(data);
                capture->samples.insert(capture->samples.end(), floats, floats + count);
            } else {
                // Zeros keep a frame's index in step with its time; leaving the hole out would
                // shift the frames after it.
                capture->samples.resize(capture->samples.size() + count, 0.0f); // a hole: nothing was heard
            }
            // Only after the copy, as the drop gives up the memory `data` points to. A hole has to
            // be dropped too, or the next peek would return it again.
            pa_stream_drop(stream);
            // Two samples make a frame: a piece of 3528 bytes is 882 floats, so the count grows by
            // 441.
            capture->arrivals.emplace_back(capture->samples.size() / 2, Clock::now());
        }
    }
};

MonitorRecording::MonitorRecording(const std::string& sink, SinkLatency latency)
    : m_capture(std::make_unique<Capture>())
{
    m_capture->sink = sink;
    m_capture->session = platform::PulseSession::connect({}, std::chrono::milliseconds(deadlineMs));
    // A failure here or below leaves the session or the stream null, and the recording stays
    // empty; isRecording() tells.
    if (!m_capture->session)
        return;
    auto& session = *m_capture->session;
    platform::PulseSession::Lock lock(session);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), 2};
    m_capture->stream = pa_stream_new(session.context(), "Monitor", &spec, nullptr);
    if (!m_capture->stream)
        return;
    // Set before connecting, so that no piece or state change goes by unnoticed.
    pa_stream_set_read_callback(m_capture->stream, &Capture::onRead, m_capture.get());
    pa_stream_set_state_callback(m_capture->stream, &platform::PulseSession::wakeOnStreamChange, session.mainloop());
    // Small pieces for fine time stamps; only PA_STREAM_ADJUST_LATENCY turns
    // them into a latency request to the sink.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // 10 ms are 441 frames of 8 bytes: 3528 bytes.
    attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(10000, &spec));
    // Ties the recording to this sink's monitor: the server may not move it to another source.
    auto flags = PA_STREAM_DONT_MOVE;
    if (latency == SinkLatency::shortened)
        flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_ADJUST_LATENCY);
    const std::string monitor = sink + ".monitor";
    if (pa_stream_connect_record(m_capture->stream, monitor.c_str(), &attr, flags) < 0)
        return;
    pa_stream* stream = m_capture->stream;
    session.waitUntil([stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        // A stream that failed never becomes ready, so failure must end the wait as well.
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
}

MonitorRecording::~MonitorRecording()
{
    finish();
}

bool MonitorRecording::isRecording() const
{
    if (!m_capture->stream)
        return false;
    platform::PulseSession::Lock lock(*m_capture->session);
    return pa_stream_get_state(m_capture->stream) == PA_STREAM_READY;
}

std::size_t MonitorRecording::frames() const
{
    if (!m_capture->session)
        return 0;
    platform::PulseSession::Lock lock(*m_capture->session);
    return m_capture->samples.size() / 2;
}

std::vector<float> MonitorRecording::samples() const
{
    if (!m_capture->session)
        return {};
    platform::PulseSession::Lock lock(*m_capture->session);
    return m_capture->samples;
}

std::optional<std::size_t> MonitorRecording::firstAudibleFrame(std::size_t from) const
{
    // Works on a copy, so the scan needs no lock. Either channel counts: sample 7 belongs to frame
    // 3. A `from` past the end finds nothing.
    const std::vector<float> recorded = samples();
    for (std::size_t i = 2 * from; i < recorded.size(); ++i)
        if (std::abs(recorded[i]) > audible)
            return i / 2;
    return std::nullopt;
}

MonitorRecording::Clock::time_point MonitorRecording::timeOfFrame(std::size_t frame) const
{
    if (!m_capture->session)
        return Clock::now();
    platform::PulseSession::Lock lock(*m_capture->session);
    std::optional<Clock::time_point> origin;
    for (const auto& [count, arrived] : m_capture->arrivals) {
        if (count <= frame)
            continue;
        const auto recorded = std::chrono::duration<double>(static_cast<double>(count) / rate);
        const auto start = arrived - std::chrono::duration_cast<Clock::duration>(recorded);
        // Each piece gives a guess of when frame 0 was heard; a late arrival moves the guess
        // later, so the earliest is the best. For frame 4410, a piece ending at 8820 that came at
        // 10.25 s says 10.05, and one ending at 13230 that came at 10.31 s says 10.01, so the
        // frame was heard at 10.01 + 0.1 = 10.11 s.
        origin = origin ? std::min(*origin, start) : start;
    }
    const auto offset = std::chrono::duration<double>(static_cast<double>(frame) / rate);
    return origin.value_or(Clock::now()) + std::chrono::duration_cast<Clock::duration>(offset);
}

double MonitorRecording::queuedInSink() const
{
    if (!m_capture->session)
        return 0.0;
    const auto sink = m_capture->session->sink(m_capture->sink);
    return sink ? static_cast<double>(sink->latencyUsec) / 1e6 : 0.0;
}

bool MonitorRecording::waitUntilSettled()
{
    // Without a session queuedInSink() gives 0, which would pass for settled, so isRecording() is
    // asked first.
    return isRecording() && waitFor([&] { return queuedInSink() < 0.1; });
}

bool MonitorRecording::waitUntilHeard(double seconds, std::size_t from)
{
    const auto needed = static_cast<std::size_t>(seconds * rate);
    return waitFor([&] {
        const auto first = firstAudibleFrame(from);
        // Counts time since the first audible frame, not time with sound: if that is frame 1000,
        // 0.2 s (8820 frames) are reached at 9820 frames, even if the sound has ended by then.
        return first && frames() >= *first + needed;
    });
}

bool MonitorRecording::waitUntilSilent(double seconds, std::size_t from)
{
    const auto needed = static_cast<std::size_t>(seconds * rate);
    return waitFor([&] {
        const std::vector<float> recorded = samples();
        const std::size_t count = recorded.size() / 2;
        // Keeps the window after `from` and the iterator below inside the vector: `from` 10000
        // with 0.15 s needs 16615 frames.
        if (count < from + needed)
            return false;
        return std::all_of(recorded.end() - static_cast<std::ptrdiff_t>(2 * needed), recorded.end(),
                           [](float sample) { return std::abs(sample) <= audible; });
    });
}

std::vector<float> MonitorRecording::finish()
{
    if (!m_capture->session)
        return {};
    platform::PulseSession::Lock lock(*m_capture->session);
    if (m_capture->stream) {
        // Callbacks go first, so that Pulse's thread no longer reaches the Capture, which the
        // destructor frees next.
        pa_stream_set_read_callback(m_capture->stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_capture->stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_capture->stream)))
            pa_stream_disconnect(m_capture->stream);
        pa_stream_unref(m_capture->stream);
        // Marks the stream as released: a second finish(), such as the destructor's, just returns
        // the same samples.
        m_capture->stream = nullptr;
    }
    return m_capture->samples;
}

PrivatePulseDaemon::PrivatePulseDaemon(const QStringList& moreSinks) : m_process(std::make_unique<QProcess>())
{
    QTemporaryDir folder(QDir::tempPath() + "/quellora-pulse-XXXXXX");
    folder.setAutoRemove(false); // removed by the destructor, after the server
    m_folder = folder.path().toStdString();
    const QString root = QString::fromStdString(m_folder);
    // The same kind of server as the test run's (QUELLORA_SOUND_SERVER is
    // passed on), started by the same script, with its folders in `root`.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(root + "/server.log");
    QStringList arguments{QStringLiteral(QUELLORA_PRIVATE_SOUND_SERVER), root, "sink_name=quellora_private"};
    arguments << moreSinks;
    m_process->start("bash", arguments);
    if (!m_process->waitForStarted(deadlineMs))
        return;
    // Reads NAME=value lines, there once the server and its sinks are.
    const auto settings = [&] {
        QFile file(root + "/server.env");
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).split('\n') : QStringList{};
    };
    // A PipeWire server starts three processes and a bus: give it the time a
    // loaded machine needs.
    (void)QTest::qWaitFor([&] { return m_process->state() != QProcess::Running || !settings().isEmpty(); },
                          4 * deadlineMs);
    // Takes everything after the first '=', so the value may hold '=' itself. Without such a line
    // m_address stays empty and running() is false.
    for (const QString& line : settings())
        if (line.startsWith("PULSE_SERVER="))
            m_address = line.section('=', 1).toStdString();
    QFile answering(root + "/answering.pid");
    // Without a number in the file the id is 0, and pause() and resume() send no signal.
    if (answering.open(QIODevice::ReadOnly))
        m_answeringPid = answering.readAll().trimmed().toLongLong();
}

PrivatePulseDaemon::~PrivatePulseDaemon()
{
    // The server has its files in the folder, so it must end before the folder goes.
    kill();
    QDir(QString::fromStdString(m_folder)).removeRecursively();
}

QString PrivatePulseDaemon::pactl(const QStringList& arguments) const
{
    return runPactl(arguments, QString::fromStdString(m_address));
}

void PrivatePulseDaemon::kill()
{
    // A stopped process doesn't act on the terminate signal until it is continued.
    resume();
    if (m_process->state() != QProcess::NotRunning) {
        // The script ends its server's processes before it ends.
        m_process->terminate();
        if (!m_process->waitForFinished(deadlineMs)) {
            m_process->kill();
            m_process->waitForFinished(deadlineMs);
        }
    }
}

namespace {

// The state letter of /proc/<pid>/stat: 'T' once a stop signal has taken hold.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold spaces: the state follows the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    // In "42 (a b) T 1" the last ')' is at 7, so the state is at 9. '?' also stands for a process
    // that has gone.
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

} // namespace

bool PrivatePulseDaemon::pause()
{
    // The id must be positive: a signal sent to 0 would stop the test's own process group.
    if (m_process->state() != QProcess::Running || m_answeringPid <= 0)
        return false;
    const qint64 pid = m_answeringPid;
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal is only queued when kill returns: on a busy machine the
    // daemon may still answer a question asked right after.
    return QTest::qWaitFor([pid] { return processState(pid) == 'T'; }, 10000);
}

void PrivatePulseDaemon::resume()
{
    if (m_process->state() == QProcess::Running && m_answeringPid > 0)
        ::kill(static_cast<pid_t>(m_answeringPid), SIGCONT);
}

double rms(const std::vector<float>& interleaved, double fromSeconds, double toSeconds)
{
    const std::size_t frames = interleaved.size() / 2;
    // Both ends are cut to the recording: with 0.12 s (5292 frames), the window from 0.1 to 0.15 s
    // covers frames 4410 to 5292. A window wholly past the end is empty and gives 0 instead of a
    // division by zero.
    const auto from = std::min(frames, static_cast<std::size_t>(fromSeconds * rate));
    const auto to = std::min(frames, static_cast<std::size_t>(toSeconds * rate));
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    // Reads the left channel only; sound on the right alone measures as 0.
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(interleaved[2 * i]) * interleaved[2 * i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double loudest(const std::vector<float>& interleaved)
{
    double peak = 0.0;
    for (double at = 0.0; at < seconds(interleaved); at += 0.1)
        peak = std::max(peak, rms(interleaved, at, at + 0.1));
    return peak;
}

double seconds(const std::vector<float>& interleaved)
{
    return static_cast<double>(interleaved.size()) / 2.0 / rate;
}

} // namespace quellora::testing
