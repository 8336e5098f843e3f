#include "platform/power/DesktopInhibit.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace quellora::platform {

namespace {

// Both interfaces number their flags alike: 4 suspend, 8 idle.
constexpr uint kSuspendAndIdle = 4 | 8;

// The service, or the interface on it, is not there: the desktop has no such
// inhibit, which is no failure.
bool isAbsent(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

DesktopInhibit::DesktopInhibit(QString reason, QDBusConnection sessionBus, QObject* parent)
    : QObject(parent), m_bus(std::move(sessionBus)), m_reason(std::move(reason))
{
}

DesktopInhibit::~DesktopInhibit()
{
    release();
}

void DesktopInhibit::take()
{
    if (isHeld() || m_awaited != 0 || !m_bus.isConnected())
        return;
    m_awaited = ++m_lastRequest;
    askPortal(m_awaited);
}

void DesktopInhibit::release()
{
    m_awaited = 0;
    if (m_portalRequest)
        closePortalRequest(*std::exchange(m_portalRequest, std::nullopt));
    if (m_gnomeCookie)
        uninhibitGnome(*std::exchange(m_gnomeCookie, std::nullopt));
}

void DesktopInhibit::askPortal(std::uint64_t request)
{
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << QString() << kSuspendAndIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!reply.isError()) {
            if (wanted(request)) {
                m_awaited = 0;
                m_refusalLogged = false;
                m_portalRequest = reply.value();
            } else {
                closePortalRequest(reply.value());
            }
            return;
        }
        if (!wanted(request))
            return;
        if (isAbsent(reply.error())) {
            askGnome(request);
            return;
        }
        m_awaited = 0;
        logRefusal(reply.error());
    });
}

void DesktopInhibit::askGnome(std::uint64_t request)
{
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.SessionManager"),
                                               QStringLiteral("/org/gnome/SessionManager"),
                                               QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("Quellora") << uint(0) << m_reason << kSuspendAndIdle;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (!reply.isError()) {
            if (wanted(request)) {
                m_awaited = 0;
                m_refusalLogged = false;
                m_gnomeCookie = reply.value();
            } else {
                uninhibitGnome(reply.value());
            }
            return;
        }
        if (!wanted(request))
            return;
        m_awaited = 0;
        if (!isAbsent(reply.error()))
            logRefusal(reply.error());
    });
}

void DesktopInhibit::logRefusal(const QDBusError& error)
{
    if (!std::exchange(m_refusalLogged, true))
        log::failure("taking the desktop keep-awake inhibit", error.message().toStdString());
}

void DesktopInhibit::closePortalRequest(const QDBusObjectPath& handle)
{
    auto call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), handle.path(),
                                       QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close"));
    m_bus.send(call);
}

void DesktopInhibit::uninhibitGnome(uint cookie)
{
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.SessionManager"),
                                               QStringLiteral("/org/gnome/SessionManager"),
                                               QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Uninhibit"));
    call << cookie;
    m_bus.send(call);
}

} // namespace quellora::platform
