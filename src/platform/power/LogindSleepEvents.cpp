/*
 * Listens for logind's sleep signal and keeps a delay lock while awake, requested asynchronously
 * and answered with a file descriptor. When the signal says true, the sleep listeners run and the
 * descriptor is then closed, which lets logind go on; when it says false, a new lock is requested
 * before the wake listeners run.
 */
#include "platform/power/LogindSleepEvents.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quellora::platform {

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

LogindSleepEvents::LogindSleepEvents(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(serviceName, loginPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                  SLOT(prepareForSleep(bool)));
    takeDelayLock();
}

LogindSleepEvents::~LogindSleepEvents() = default;

void LogindSleepEvents::prepareForSleep(bool goingToSleep)
{
    if (goingToSleep) {
        // Whatever must be done before sleep has to be finished when this returns, as the lock is
        // dropped right after it.
        willSleep();
        // Everything that had to happen before sleep has happened.
        m_delayLock = QDBusUnixFileDescriptor();
        return;
    }
    takeDelayLock();
    didWake();
}

void LogindSleepEvents::takeDelayLock()
{
    // The flag covers the time between request and answer, when the descriptor is not yet valid;
    // without it a second call then would ask for a second lock.
    if (m_asking || m_delayLock.isValid())
        return;
    m_asking = true;
    auto call = QDBusMessage::createMethodCall(serviceName, loginPath, managerInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Quellora")
         << QStringLiteral("Stopping the alarm sound before sleep") << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError()) {
            // No logind (a container, another init): sleep is simply never announced.
            if (reply.error().type() != QDBusError::ServiceUnknown)
                log::failure("taking the sleep delay lock", reply.error().message().toStdString());
            // A refusal sets no timer; the next request comes with the next wake signal.
            return;
        }
        m_delayLock = reply.value();
    });
}

} // namespace quellora::platform
