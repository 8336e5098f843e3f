/*
 * Sends one asynchronous call to the screen saver service on the session bus and returns without
 * waiting for the answer.
 */
#include "platform/power/UserActivity.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quellora::platform {

void declareUserActivity(QDBusConnection sessionBus)
{
    if (!sessionBus.isConnected())
        return;
    const auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateUserActivity"));
    // Has no parent, so the finished handler has to delete it; that handler captures nothing and
    // may run after this function has returned.
    auto* watcher = new QDBusPendingCallWatcher(sessionBus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<> reply = *finished;
        // A desktop without the service is a normal case and stays out of the log.
        if (reply.isError() && reply.error().type() != QDBusError::ServiceUnknown)
            log::failure("declaring user activity", reply.error().message().toStdString());
    });
}

} // namespace quellora::platform
