#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <cstdint>

namespace quellora::platform {

// One logind lock that blocks sleep and idle, held for as long as its file
// descriptor stays open. Taking it while it is held or asked for does
// nothing; a refused request leaves it free, so the next take asks again.
// Releasing while the answer is still on its way lets the lock go as soon as
// it arrives.
class LogindInhibitLock final : public QObject {
    Q_OBJECT
public:
    LogindInhibitLock(QString reason, QDBusConnection bus, QObject* parent = nullptr);

    void take();
    void release();
    bool isHeld() const { return m_lock.isValid(); }

private:
    QDBusConnection m_bus;
    QString m_reason;
    QDBusUnixFileDescriptor m_lock;
    // Which request's answer is wanted (0: none). An answer to an earlier
    // request, released meanwhile, is dropped and so closes its descriptor.
    std::uint64_t m_awaited = 0;
    std::uint64_t m_lastRequest = 0;
    // A refusal is told once until a lock is granted again: the holds are
    // asked for on every pass of the scheduler.
    bool m_refusalLogged = false;
};

} // namespace quellora::platform
