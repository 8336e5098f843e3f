/*
 * Holds at most one desktop inhibit through asynchronous D-Bus calls. take() numbers a request and
 * asks the portal; if the portal turns out to be absent, the same number goes on to the GNOME
 * session manager. A granted handle or cookie is stored, which is what isHeld() looks at, while
 * errors go to m_retry, whose callback leads back to ask(). release() clears the awaited number,
 * so a grant that arrives later no longer matches and is handed back by the reply handler.
 */
#include "platform/power/DesktopInhibit.h"

#include "core/util/Log.h"
#include "platform/power/AbsentService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace quellora::platform {

namespace {

// Both interfaces number their flags alike: 4 suspend, 8 idle.
constexpr uint suspendFlag = 4;
constexpr uint idleFlag = 8;
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString gnomeService = QStringLiteral("org.gnome.SessionManager");

} // namespace

// The flags sent to either service are 4 for the Sleep scope and 4 | 8 = 12 for any other.
DesktopInhibit::DesktopInhibit(KeepAwakeScope scope, QString reason, QDBusConnection sessionBus,
                               RetryDelays retryDelays, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(sessionBus))
    , m_flags(scope == KeepAwakeScope::Sleep ? suspendFlag : suspendFlag | idleFlag)
    , m_reason(std::move(reason))
    , m_retry(retryDelays,
              [this] {
                  // release() leaves m_retry alone, so a retry may come due when the inhibit is no
                  // longer wanted; the state is checked again before anything is sent.
                  if (m_wanted && !isHeld() && m_awaited == 0)
                      ask();
              },
              m_bus, {portalService, gnomeService})
{
}

DesktopInhibit::~DesktopInhibit()
{
    release();
}

void DesktopInhibit::take()
{
    m_wanted = true;
    // While a retry is pending only the wish is recorded: its callback finds m_wanted set and asks
    // then, so repeated calls do not cut the wait short.
    if (isHeld() || m_awaited != 0 || m_retry.waiting() || !m_bus.isConnected())
        return;
    ask();
}

void DesktopInhibit::release()
{
    m_wanted = false;
    // Request numbers start at 1, so 0 matches none of them and an answer still under way becomes
    // unwanted.
    m_awaited = 0;
    if (m_portalRequest)
        closePortalRequest(*std::exchange(m_portalRequest, std::nullopt));
    if (m_gnomeCookie)
        uninhibitGnome(*std::exchange(m_gnomeCookie, std::nullopt));
}

void DesktopInhibit::ask()
{
    // Take, release and take again give requests 1 and 2. When answer 1 arrives, m_awaited is 2,
    // so grant 1 is returned and grant 2 is the one kept.
    m_awaited = ++m_lastRequest;
    askPortal(m_awaited);
}

void DesktopInhibit::failed()
{
    m_awaited = 0;
    m_retry.failed();
}

void DesktopInhibit::absent()
{
    m_awaited = 0;
    m_retry.absent();
}

void DesktopInhibit::askPortal(std::uint64_t request)
{
    auto call =
        QDBusMessage::createMethodCall(portalService, QStringLiteral("/org/freedesktop/portal/desktop"),
                                       QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << QString() << m_flags << QVariantMap{{QStringLiteral("reason"), m_reason}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!reply.isError()) {
            if (wanted(request)) {
                m_awaited = 0;
                m_retry.succeeded();
                m_refusalLogged = false;
                m_portalRequest = reply.value();
            } else {
                closePortalRequest(reply.value());
            }
            return;
        }
        if (!wanted(request))
            return;
        if (isAbsentService(reply.error())) {
            // Set only when the portal's bus name is missing. A portal that runs without the
            // Inhibit interface leaves it false, so if GNOME is missing too, the request is
            // retried after a wait instead of when a service appears.
            m_noPortal = reply.error().type() == QDBusError::ServiceUnknown;
            askGnome(request);
            return;
        }
        failed();
        logRefusal(reply.error());
    });
}

void DesktopInhibit::askGnome(std::uint64_t request)
{
    auto call = QDBusMessage::createMethodCall(gnomeService, QStringLiteral("/org/gnome/SessionManager"),
                                               QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("Quellora") << uint(0) << m_reason << m_flags;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (!reply.isError()) {
            if (wanted(request)) {
                m_awaited = 0;
                m_retry.succeeded();
                m_refusalLogged = false;
                m_gnomeCookie = reply.value();
            } else {
                uninhibitGnome(reply.value());
            }
            return;
        }
        if (!wanted(request))
            return;
        // Neither is on the bus: nothing will answer before one comes.
        if (m_noPortal && reply.error().type() == QDBusError::ServiceUnknown) {
            absent();
            return;
        }
        // GNOME being absent after a portal that is on the bus still counts as a failure for the
        // retry, but is not logged as a refusal.
        failed();
        if (!isAbsentService(reply.error()))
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
    auto call = QDBusMessage::createMethodCall(
        portalService, handle.path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close"));
    m_bus.send(call);
}

void DesktopInhibit::uninhibitGnome(uint cookie)
{
    auto call = QDBusMessage::createMethodCall(gnomeService, QStringLiteral("/org/gnome/SessionManager"),
                                               QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Uninhibit"));
    call << cookie;
    m_bus.send(call);
}

} // namespace quellora::platform
