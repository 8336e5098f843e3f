#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

namespace quellora::platform {

// Follows the tray hosts of the session bus: a StatusNotifierWatcher and
// whether it has a host that shows items. Tells when a watcher appears (the
// panel starts after the program or restarts: Qt looks for a host only when a
// tray icon is created, so the icon is made anew then) and when the presence
// of a host changes. A watcher without a host shows nothing, as on a desktop
// that runs one for other programs.
class TrayHostWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatcher(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Known from the moment of construction; kept up to date from the bus.
    bool hostPresent() const { return m_hostPresent; }

signals:
    void hostAppeared();
    void hostPresenceChanged(bool present);

private:
    Q_SLOT void askWatcher();
    void setHostPresent(bool present);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_hostPresent = false;
};

} // namespace quellora::platform
