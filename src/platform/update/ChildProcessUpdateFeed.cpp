#include "platform/update/ChildProcessUpdateFeed.h"

#include "platform/update/FeedCheckChild.h"

#include <QProcess>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quellora::platform {

namespace {

// Kills a child still running and lets the process object go once the child
// has been reaped.
void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        process.deleteLater();
        return;
    }
    QObject::connect(&process, &QProcess::finished, &process, &QObject::deleteLater);
    process.kill();
}

// One child and what it has said so far; `done` is called once.
struct FeedChild {
    QProcess* process;
    QByteArray body;
    update::UpdateFeed::Done done;

    void end(std::optional<std::string> answer)
    {
        if (!done)
            return;
        auto call = std::exchange(done, {});
        process->disconnect();
        endProcess(*process);
        // On a turn of its own, never inside fetch() or a signal of the process.
        QMetaObject::invokeMethod(
            process->parent(),
            [call = std::move(call), answer = std::move(answer)]() mutable { call(std::move(answer)); },
            Qt::QueuedConnection);
    }
};

} // namespace

ChildProcessUpdateFeed::ChildProcessUpdateFeed(QString program, QStringList arguments, Limits limits, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_arguments(std::move(arguments)), m_limits(limits)
{
}

ChildProcessUpdateFeed::~ChildProcessUpdateFeed()
{
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        process->kill();
        process->waitForFinished();
    }
}

void ChildProcessUpdateFeed::fetch(Done done)
{
    auto child = std::make_shared<FeedChild>(FeedChild{new QProcess(this), {}, std::move(done)});
    QProcess* process = child->process;
    process->setStandardInputFile(QProcess::nullDevice());
    // What the child has to say about a failure reaches the log as it would
    // from this process.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::uint64_t maxBytes = m_limits.maxBytes;
    connect(process, &QProcess::readyReadStandardOutput, this, [child, maxBytes] {
        child->body += child->process->readAllStandardOutput();
        if (static_cast<std::uint64_t>(child->body.size()) > maxBytes)
            child->end(std::nullopt);
    });
    connect(process, &QProcess::finished, this, [child, maxBytes](int status, QProcess::ExitStatus exit) {
        child->body += child->process->readAllStandardOutput();
        if (exit != QProcess::NormalExit || status != feedAnswered
            || static_cast<std::uint64_t>(child->body.size()) > maxBytes)
            child->end(std::nullopt);
        else
            child->end(std::string(child->body.constData(), static_cast<std::size_t>(child->body.size())));
    });
    connect(process, &QProcess::errorOccurred, this, [child](QProcess::ProcessError error) {
        // A crash or a kill also ends in finished(); a child that never ran does not.
        if (error == QProcess::FailedToStart)
            child->end(std::nullopt);
    });
    auto* deadline = new QTimer(process);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [child] { child->end(std::nullopt); });
    deadline->start(m_limits.timeLimit);
    process->start(m_program, m_arguments, QIODevice::ReadOnly);
}

} // namespace quellora::platform
