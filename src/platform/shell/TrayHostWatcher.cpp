/*
 * Keeps one flag, whether a tray host is present, in step with the session bus. The constructor
 * subscribes first and then asks once, blocking, so a change during start-up is not lost. Later
 * bus signals lead to an asynchronous question, whose answer goes through setHostPresent(), or
 * straight to false when the watcher leaves the bus.
 */
#include "platform/shell/TrayHostWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace quellora::platform {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

// Answered at once by a watcher that lives; a hung one is not waited for long.
constexpr int askTimeoutMs = 1000;

QDBusMessage hostQuestion()
{
    // The host flag is a D-Bus property, so it is read through the standard Properties interface,
    // with the owning interface and the property name as arguments.
    QDBusMessage question =
        QDBusMessage::createMethodCall(watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"));
    question << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    return question;
}

bool hostRegistered(const QDBusMessage& answer)
{
    // An error reply, which is also what a timeout gives, counts as no host.
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    return answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

TrayHostWatcher::TrayHostWatcher(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!bus.isConnected())
        return; // no session bus: no tray host can ever appear
    m_watcher = new QDBusServiceWatcher(watcherService, bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    // A new watcher is announced before its host is known; hostPresenceChanged follows only if the
    // answer differs from the flag.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        emit hostAppeared();
        askWatcher();
    });
    // With the watcher gone there is nobody to ask, so the flag drops at once.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setHostPresent(false); });
    for (const char* change : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(watcherService, watcherPath, watcherInterface, QString::fromLatin1(change), this,
                    SLOT(askWatcher()));

    // The answer at start-up is waited for: the first window closed must
    // already know whether there is a tray to hide to.
    if (bus.interface()->isServiceRegistered(watcherService))
        m_hostPresent = hostRegistered(bus.call(hostQuestion(), QDBus::Block, askTimeoutMs));
}

void TrayHostWatcher::askWatcher()
{
    // The wait happens on the event loop, so a slow watcher does not freeze the window; the
    // pending call is a child of this object and goes with it.
    auto* pending = new QDBusPendingCallWatcher(
        m_bus.asyncCall(hostQuestion(), askTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        setHostPresent(hostRegistered(pending->reply()));
    });
}

void TrayHostWatcher::setHostPresent(bool present)
{
    // Repeated answers are common, since several bus signals can lead to the same question;
    // listeners hear only real changes.
    if (present == m_hostPresent)
        return;
    m_hostPresent = present;
    emit hostPresenceChanged(present);
}

} // namespace quellora::platform
