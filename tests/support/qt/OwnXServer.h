#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

#include <xcb/xcb.h>

namespace quellora::testing {

// An X server of the test's own, on a display it picks itself. It never
// resets: an X server that resets when its last client leaves refuses the
// clients that knock meanwhile, and a test's probe (xdotool) comes and goes
// while the program under test connects.
class OwnXServer {
public:
    static constexpr int deadlineMs = 30000;

    // `screen`: width x height x depth, as Xvfb takes it.
    explicit OwnXServer(QString screen = QStringLiteral("1280x800x24")) : m_screen(std::move(screen))
    {
        // A server that named its display but takes no connection is no
        // server for the test: another one is started in its place, and what
        // the last one said is kept for the test's failure message.
        for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt) {
            if (attempt > 0)
                stop();
            m_display = start();
        }
    }
    ~OwnXServer() { stop(); }
    // Empty when the server did not start.
    const QByteArray& display() const { return m_display; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // What the server has said on its error output so far.
    QByteArray errors() { return m_errors += m_process.readAllStandardError(); }

private:
    QByteArray start()
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), m_screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset")});
        QDeadlineTimer deadline(deadlineMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(200);
        const QByteArray number = m_process.readLine().trimmed();
        if (number.isEmpty())
            return {};
        const QByteArray display = ":" + number;
        while (!deadline.hasExpired() && running()) {
            xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
            const bool accepted = xcb_connection_has_error(connection) == 0;
            xcb_disconnect(connection);
            if (accepted)
                return display;
            m_process.waitForFinished(100);
        }
        m_errors += "Xvfb named " + display + " but took no connection there\n";
        return {};
    }

    void stop()
    {
        // Asked first, so that it takes its lock file and socket away: a
        // killed server leaves them behind, and servers that start together
        // later can both take the stale display for theirs.
        m_process.terminate();
        if (!m_process.waitForFinished(deadlineMs)) {
            m_process.kill();
            m_process.waitForFinished(deadlineMs);
        }
        m_errors += m_process.readAllStandardError();
    }

    QString m_screen;
    QProcess m_process;
    QByteArray m_display;
    QByteArray m_errors;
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
