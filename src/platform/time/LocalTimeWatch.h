#pragma once

#include <QFileSystemWatcher>
#include <QObject>

#include <functional>
#include <string>

namespace quellora::platform {

// Tells when the system's zone link (/etc/localtime) may have changed. Setting
// a zone replaces the link with a new one, which a watch on the link itself
// would miss, so its folder is watched: any change there counts, which is rare
// and costs the caller one fresh reading of the zone.
class LocalTimeWatch final : public QObject {
    Q_OBJECT
public:
    explicit LocalTimeWatch(std::function<void()> changed, const std::string& link = "/etc/localtime",
                            QObject* parent = nullptr);

private:
    QFileSystemWatcher m_watcher;
    std::function<void()> m_changed;
};

} // namespace quellora::platform
