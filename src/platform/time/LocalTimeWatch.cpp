/*
 * Runs the callback it was given whenever Qt reports a change in the folder holding the link,
 * whichever entry changed.
 */
#include "platform/time/LocalTimeWatch.h"

#include <QFileInfo>

namespace quellora::platform {

LocalTimeWatch::LocalTimeWatch(std::function<void()> changed, const std::string& link, QObject* parent)
    : QObject(parent), m_changed(std::move(changed))
{
    // absolutePath drops the last component without following the link: /etc/localtime gives /etc,
    // not the folder of the zone file it points to.
    m_watcher.addPath(QFileInfo(QString::fromStdString(link)).absolutePath());
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_changed(); });
}

} // namespace quellora::platform
