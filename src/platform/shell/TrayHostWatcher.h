#pragma once

#include <QObject>

class QDBusServiceWatcher;

namespace quellora::platform {

// Tells when a tray host (a StatusNotifierWatcher on the session bus) appears,
// e.g. when the panel starts after the program or restarts. Qt looks for a
// host only when a tray icon is created, so the icon is made anew then.
class TrayHostWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatcher(QObject* parent = nullptr);

signals:
    void hostAppeared();

private:
    QDBusServiceWatcher* m_watcher = nullptr;
};

} // namespace quellora::platform
