#include "PulseTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quellora::testing {

bool pulseServerConfigured() { return !qEnvironmentVariableIsEmpty("PULSE_SERVER"); }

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

QString pactl(const QStringList& arguments)
{
    QProcess process;
    process.start("pactl", arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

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
