#pragma once

#include "core/ports/IdleTime.h"
#include "platform/power/WaylandIdleTime.h"
#include "platform/power/X11IdleTime.h"
#include "platform/util/X11Connection.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace quellora::platform {

// What the desktop's screen saver counts its idle time in: the freedesktop
// interface says seconds, KDE's screen locker answers in milliseconds.
enum class ScreenSaverIdleUnit { Seconds, Milliseconds };

// The unit that the screen saver of the desktop this program runs on uses.
ScreenSaverIdleUnit screenSaverIdleUnitOfThisDesktop();

// Idle time as the desktop reports it on the session bus: GNOME's idle
// monitor first, then the freedesktop screen saver; then the Wayland
// compositor's idle notifications, and last the X server when the program
// runs on one. A bus source that does not answer is left alone until its
// name gets a new owner or a minute has passed, so a desktop without either
// costs no bus traffic per question.
class DesktopIdleTime final : public IdleTime {
public:
    explicit DesktopIdleTime(QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                             ScreenSaverIdleUnit screenSaverUnit = screenSaverIdleUnitOfThisDesktop(),
                             QString x11Display = x11DisplayOfThisSession(),
                             const QString& waylandDisplay = waylandDisplayOfThisSession());

    std::optional<double> seconds() const override;

private:
    using SteadyTime = std::chrono::steady_clock::time_point;

    struct Source {
        QString service;
        QString path;
        QString interface;
        QString method;
        double unitsPerSecond;
        // When it last failed to answer; absent while it is worth asking.
        std::optional<SteadyTime> silentSince;
    };

    bool worthAsking(const Source& source, SteadyTime now) const;
    std::optional<double> ask(const Source& source) const;
    std::optional<double> askTheDisplayServer() const;
    void serviceOwnerChanged(const QString& service, const QString& newOwner);

    QDBusConnection m_bus;
    // Which sources are silent changes on every question; nothing else does.
    mutable std::vector<Source> m_sources;
    QDBusServiceWatcher m_watcher;
    mutable WaylandIdleTime m_wayland;
    mutable X11IdleTime m_x11;
};

} // namespace quellora::platform
