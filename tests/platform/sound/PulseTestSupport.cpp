#include "PulseTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <csignal>
#include <sys/file.h>
#include <unistd.h>

namespace quellora::testing {

bool pulseServerConfigured() { return !qEnvironmentVariableIsEmpty("PULSE_SERVER"); }

bool isPrivateTestServer()
{
    const QString sinks = pactl({"list", "short", "sinks"});
    return sinks.contains(QString::fromStdString(kExternalSink)) && sinks.contains(QString::fromStdString(kSpeakersSink));
}

QString reasonNotToTouchTheServer()
{
    if (!pulseServerConfigured())
        return QStringLiteral("PULSE_SERVER is not set: no private sound server for this run");
    if (!isPrivateTestServer())
        return QStringLiteral("PULSE_SERVER is not the test run's own server (no quellora_external and "
                              "quellora_speakers sinks); its settings are left alone");
    return {};
}

PulseTestLock::PulseTestLock()
{
    QString folder = qEnvironmentVariable("QUELLORA_TEST_RUNTIME");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray path = (folder + "/pulse-tests.lock").toLocal8Bit();
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX);
}

PulseTestLock::~PulseTestLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

QString runPactl(const QStringList& arguments, const QString& server)
{
    QProcess process;
    if (!server.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_SERVER", server);
        process.setProcessEnvironment(environment);
    }
    process.start("pactl", arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

QString pactl(const QStringList& arguments) { return runPactl(arguments, {}); }

MonitorRecording::MonitorRecording(const std::string& sink) : m_process(std::make_unique<QProcess>())
{
    m_process->start("parec", {"--device=" + QString::fromStdString(sink) + ".monitor", "--format=float32le",
                               "--rate=44100", "--channels=2", "--raw", "--latency-msec=20"});
    m_process->waitForStarted(5000);
    // The monitor delivers (silent) frames as soon as the recording stream is
    // connected: wait for them before anything is played.
    m_process->waitForReadyRead(5000);
    waitMs(100);
}

MonitorRecording::~MonitorRecording()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

std::vector<float> MonitorRecording::finish()
{
    m_process->terminate();
    m_process->waitForFinished(3000);
    const QByteArray bytes = m_process->readAllStandardOutput();
    std::vector<float> samples(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

PrivatePulseDaemon::PrivatePulseDaemon(const QStringList& moreSinks) : m_process(std::make_unique<QProcess>())
{
    QTemporaryDir folder(QDir::tempPath() + "/quellora-pulse-XXXXXX");
    folder.setAutoRemove(false); // removed by the destructor, after the daemon
    m_folder = folder.path().toStdString();
    const QString root = QString::fromStdString(m_folder);
    QDir().mkpath(root + "/xdg");
    QDir().mkpath(root + "/home");
    QFile::setPermissions(root + "/xdg", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = root + "/native";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PULSE_SERVER");
    environment.insert("XDG_RUNTIME_DIR", root + "/xdg");
    environment.insert("HOME", root + "/home");
    environment.insert("XDG_CONFIG_HOME", root + "/home/.config");
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                          "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                          "--load=module-null-sink sink_name=quellora_private"};
    for (const auto& sink : moreSinks)
        arguments << "--load=module-null-sink " + sink;
    m_process->start("pulseaudio", arguments);
    if (!m_process->waitForStarted(3000))
        return;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        QProcess probe;
        QProcessEnvironment probeEnvironment = QProcessEnvironment::systemEnvironment();
        probeEnvironment.insert("PULSE_SERVER", "unix:" + socket);
        probe.setProcessEnvironment(probeEnvironment);
        probe.start("pactl", {"info"});
        if (probe.waitForFinished(2000) && probe.exitCode() == 0) {
            m_address = "unix:" + socket.toStdString();
            return;
        }
        QTest::qWait(100);
    }
}

PrivatePulseDaemon::~PrivatePulseDaemon()
{
    kill();
    QDir(QString::fromStdString(m_folder)).removeRecursively();
}

QString PrivatePulseDaemon::pactl(const QStringList& arguments) const
{
    return runPactl(arguments, QString::fromStdString(m_address));
}

void PrivatePulseDaemon::kill()
{
    resume();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

void PrivatePulseDaemon::pause()
{
    if (m_process->state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process->processId()), SIGSTOP);
}

void PrivatePulseDaemon::resume()
{
    if (m_process->state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process->processId()), SIGCONT);
}

double rms(const std::vector<float>& interleaved, double fromSeconds, double toSeconds)
{
    const std::size_t frames = interleaved.size() / 2;
    const auto from = std::min(frames, static_cast<std::size_t>(fromSeconds * 44100.0));
    const auto to = std::min(frames, static_cast<std::size_t>(toSeconds * 44100.0));
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(interleaved[2 * i]) * interleaved[2 * i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

void waitMs(int milliseconds) { QTest::qWait(milliseconds); }

} // namespace quellora::testing
