#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quellora::testing {

// An X server of the test's own, on a display it picks itself.
class OwnXServer {
public:
    static constexpr int kDeadlineMs = 30000;

    OwnXServer()
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        QDeadlineTimer deadline(kDeadlineMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(200);
        const QByteArray number = m_process.readLine().trimmed();
        if (!number.isEmpty())
            m_display = ":" + number;
    }
    ~OwnXServer()
    {
        // Asked first, so that it takes its lock file and socket away: a
        // killed server leaves them behind, and servers that start together
        // later can both take the stale display for theirs.
        m_process.terminate();
        if (!m_process.waitForFinished(kDeadlineMs)) {
            m_process.kill();
            m_process.waitForFinished(kDeadlineMs);
        }
    }
    // Empty when the server did not start.
    const QByteArray& display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

// Runs a tool (xdotool, xprop) against `display` and returns what it printed,
// trimmed; nothing when it did not finish in time.
inline QString runOnDisplay(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace quellora::testing
