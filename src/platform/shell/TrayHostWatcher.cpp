#include "platform/shell/TrayHostWatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace quellora::platform {

TrayHostWatcher::TrayHostWatcher(QObject* parent) : QObject(parent)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus: no tray host can ever appear
    m_watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatcher::hostAppeared);
}

} // namespace quellora::platform
