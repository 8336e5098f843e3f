#pragma once

#include "platform/util/X11Connection.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <vector>

namespace quellora::platform {

// Turns the display on and holds the screen saver back at the start of a
// ring, through whatever this desktop offers: the freedesktop screen saver
// (KDE, XFCE, LXQt and others), GNOME Shell's own, KDE's power daemon, and
// the X server itself when the program draws through X11. Every one there
// is gets asked, since a desktop may offer a name that does nothing. A
// desktop with none of them is told once; a service that fails, once each.
class DisplayWake final : public QObject {
    Q_OBJECT
public:
    explicit DisplayWake(QDBusConnection sessionBus, QString x11Display = x11DisplayOfThisSession(),
                         QObject* parent = nullptr);

    void wake();
    // Answers of the last wake are still on their way.
    bool isWaking() const { return m_unanswered != 0; }

private:
    struct Route {
        QString service;
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
        bool failureLogged = false;
    };

    void ask(Route& route, std::uint64_t wake);
    void answered(std::uint64_t wake, bool reached);

    QDBusConnection m_bus;
    QString m_x11Display;
    std::vector<Route> m_routes;
    std::uint64_t m_lastWake = 0;
    int m_unanswered = 0;
    bool m_reached = false;
    bool m_absenceLogged = false;
};

} // namespace quellora::platform
