#pragma once

#include "core/ports/SystemSleepEvents.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace quellora::platform {

// Sleep and wake as logind announces them (PrepareForSleep). While awake the
// program holds a "delay" sleep lock, so that on the way into sleep the
// listeners (a ringing alarm stopping its sound) run before the system goes
// down; the lock is let go right after them and taken again on waking. With
// no logind, nothing is ever announced.
class LogindSleepEvents final : public QObject, public SystemSleepEvents {
    Q_OBJECT
public:
    explicit LogindSleepEvents(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~LogindSleepEvents() override;

    bool holdsDelayLock() const { return m_delayLock.isValid(); }

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    void takeDelayLock();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_delayLock;
    bool m_asking = false;
};

} // namespace quellora::platform
