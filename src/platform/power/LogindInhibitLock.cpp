/*
 * Asks logind for a block lock without waiting and keeps the file descriptor it answers with.
 * take() records the wish and sends a request through ask(), whose answer either stores the
 * descriptor or tells the retry helper how it failed; the helper later calls back into ask() if
 * the lock is still wanted. Each request carries a number, so that a late answer can be told from
 * the awaited one.
 */
#include "platform/power/LogindInhibitLock.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace quellora::platform {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");

} // namespace

LogindInhibitLock::LogindInhibitLock(KeepAwakeScope scope, QString reason, QDBusConnection bus, RetryDelays retryDelays,
                                     QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_scope(scope)
    , m_reason(std::move(reason))
    , m_retry(retryDelays,
              [this] {
                  // A retry can come due after release(), which leaves the timer running, so the
                  // wish is checked again here.
                  if (m_wanted && !isHeld() && m_awaited == 0)
                      ask();
              },
              m_bus, {logindService})
{
}

void LogindInhibitLock::take()
{
    m_wanted = true;
    if (isHeld() || m_awaited != 0 || m_retry.waiting() || !m_bus.isConnected())
        return;
    ask();
}

void LogindInhibitLock::release()
{
    m_wanted = false;
    // If take() sent request 1 and this sets the awaited number to 0, the answer finds 1 != 0 and
    // stores nothing.
    m_awaited = 0;
    m_lock = QDBusUnixFileDescriptor();
}

void LogindInhibitLock::ask()
{
    const std::uint64_t request = ++m_lastRequest;
    m_awaited = request;
    auto call =
        QDBusMessage::createMethodCall(logindService, QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Idle as well keeps a desktop that asks logind before idling from
    // blanking the screen.
    const QString what = m_scope == KeepAwakeScope::Sleep ? QStringLiteral("sleep") : QStringLiteral("sleep:idle");
    call << what << QStringLiteral("Quellora") << m_reason << QStringLiteral("block");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (request != m_awaited)
            return;
        // Cleared before the retry helper is told: absent() can run the retry at once, and that
        // asks only when nothing is awaited.
        m_awaited = 0;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError()) {
            // Without logind (a container, another init) the desktop's own
            // inhibit is all there is, until logind comes.
            if (reply.error().type() == QDBusError::ServiceUnknown) {
                m_retry.absent();
                return;
            }
            m_retry.failed();
            if (!std::exchange(m_refusalLogged, true))
                log::failure("taking the keep-awake lock", reply.error().message().toStdString());
            return;
        }
        m_retry.succeeded();
        m_refusalLogged = false;
        m_lock = reply.value();
    });
}

} // namespace quellora::platform
