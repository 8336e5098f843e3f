/*
 * Asks the X display and, over the session bus, three desktop services to bring the monitor back.
 * Each wake() takes a new number and counts the answers it still expects; the X11 result and the
 * asynchronous replies all end in answered(), which lowers that count. When it reaches zero and
 * nothing was reached, a notice is logged once. Replies that belong to an older wake() are
 * ignored.
 */
#include "platform/power/DisplayWake.h"

#include "core/util/Log.h"
#include "platform/power/AbsentService.h"
#include "platform/power/X11DisplayWake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace quellora::platform {

DisplayWake::DisplayWake(QDBusConnection sessionBus, QString x11Display, QObject* parent)
    : QObject(parent), m_bus(std::move(sessionBus)), m_x11Display(std::move(x11Display))
{
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    const QString powerDevil = QStringLiteral("org.kde.Solid.PowerManagement");
    m_routes = {
        {freedesktop,
         QStringLiteral("/org/freedesktop/ScreenSaver"),
         freedesktop,
         QStringLiteral("SimulateUserActivity"),
         {}},
        // GNOME Shell lifts its shield, or shows its unlock prompt on a
        // locked session; either way the monitor comes on.
        {gnome, QStringLiteral("/org/gnome/ScreenSaver"), gnome, QStringLiteral("SetActive"), {false}},
        // Brings the monitor back from power saving.
        {powerDevil, QStringLiteral("/org/kde/Solid/PowerManagement"), powerDevil, QStringLiteral("wakeup"), {}},
    };
}

void DisplayWake::wake()
{
    const std::uint64_t wake = ++m_lastWake;
    m_reached = wakeX11Display(m_x11Display);
    // The X11 attempt keeps one place in the count until the routes have been asked, so the count
    // cannot reach zero early. With a bus it rises to 1 + 3 = 4, drops to 3 at the end of this
    // method and to 0 with the last reply; without a bus it goes from 1 to 0 at once.
    m_unanswered = 1;
    if (m_bus.isConnected())
        for (Route& route : m_routes) {
            ++m_unanswered;
            ask(route, wake);
        }
    answered(wake, m_reached);
}

void DisplayWake::ask(Route& route, std::uint64_t wake)
{
    auto call = QDBusMessage::createMethodCall(route.service, route.path, route.interface, route.method);
    call.setArguments(route.arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The handler keeps a reference into m_routes, so that vector must not be resized or refilled
    // while a reply is pending.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, &route, wake](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<> reply = *finished;
        if (!reply.isError()) {
            answered(wake, true);
            return;
        }
        if (isAbsentService(reply.error())) {
            answered(wake, false);
            return;
        }
        if (!std::exchange(route.failureLogged, true))
            log::failure("waking the display through " + route.service.toStdString(),
                         reply.error().message().toStdString());
        // It is there, and has been told about: not a desktop without any.
        answered(wake, true);
    });
}

void DisplayWake::answered(std::uint64_t wake, bool reached)
{
    if (wake != m_lastWake)
        return;
    m_reached = m_reached || reached;
    // The order of these tests matters: m_absenceLogged is set only when the last answer is in and
    // nothing was reached, so earlier answers do not use up the single notice.
    if (--m_unanswered != 0 || m_reached || std::exchange(m_absenceLogged, true))
        return;
    log::notice("nothing on this desktop wakes the display (no org.freedesktop.ScreenSaver, "
                "org.gnome.ScreenSaver, org.kde.Solid.PowerManagement or X11 display); a ring relies on its sound.");
}

} // namespace quellora::platform
