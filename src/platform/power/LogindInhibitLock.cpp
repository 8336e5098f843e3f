#include "platform/power/LogindInhibitLock.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace quellora::platform {

LogindInhibitLock::LogindInhibitLock(QString reason, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_reason(std::move(reason))
{
}

void LogindInhibitLock::take()
{
    if (isHeld() || m_awaited != 0 || !m_bus.isConnected())
        return;
    const std::uint64_t request = ++m_lastRequest;
    m_awaited = request;
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Idle too, so that a desktop that asks logind before idling stays up.
    call << QStringLiteral("sleep:idle") << QStringLiteral("Quellora") << m_reason << QStringLiteral("block");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (request != m_awaited)
            return;
        m_awaited = 0;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError()) {
            // Without logind (a container, another init) the desktop's own
            // inhibit is all there is.
            if (reply.error().type() != QDBusError::ServiceUnknown && !std::exchange(m_refusalLogged, true))
                log::failure("taking the keep-awake lock", reply.error().message().toStdString());
            return;
        }
        m_refusalLogged = false;
        m_lock = reply.value();
    });
}

void LogindInhibitLock::release()
{
    m_awaited = 0;
    m_lock = QDBusUnixFileDescriptor();
}

} // namespace quellora::platform
