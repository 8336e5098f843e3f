#pragma once

#include "platform/power/KeepAwakeScope.h"
#include "platform/power/RetryBackoff.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <cstdint>

namespace quellora::platform {

// One logind block lock, held for as long as its file descriptor stays open.
// Taking it while it is held or asked for does nothing. A refused or
// unanswered request is asked again by itself after a wait that grows, for
// as long as the lock is wanted, and without logind on the bus, when it comes;
// takes meanwhile add nothing. Releasing while
// the answer is still on its way lets the lock go as soon as it arrives.
class LogindInhibitLock final : public QObject {
    Q_OBJECT
public:
    LogindInhibitLock(KeepAwakeScope scope, QString reason, QDBusConnection bus, RetryDelays retryDelays = {},
                      QObject* parent = nullptr);

    void take();
    void release();
    bool isHeld() const { return m_lock.isValid(); }
    // logind is not on the bus: asked again when it comes.
    bool awaitsService() const { return m_retry.awaitsService(); }

private:
    void ask();

    QDBusConnection m_bus;
    KeepAwakeScope m_scope;
    QString m_reason;
    QDBusUnixFileDescriptor m_lock;
    bool m_wanted = false;
    // Which request's answer is wanted (0: none). An answer to an earlier
    // request, released meanwhile, is dropped and so closes its descriptor.
    std::uint64_t m_awaited = 0;
    std::uint64_t m_lastRequest = 0;
    RetryBackoff m_retry;
    // A refusal is told once until a lock is granted again.
    bool m_refusalLogged = false;
};

} // namespace quellora::platform
