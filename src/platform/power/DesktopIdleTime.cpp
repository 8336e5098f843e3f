#include "platform/power/DesktopIdleTime.h"

#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QVariant>

namespace quellora::platform {

namespace {

// The question is synchronous and asked every second during a hardcore
// check: a source that hangs may hold the program up this long, once.
constexpr int answerTimeoutMs = 500;
// A source that failed without leaving the bus (it hung, or its desktop
// does not support the call) is asked again after this long.
constexpr auto silentSourceRetry = std::chrono::minutes(1);

const QString mutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenSaverIdleUnit screenSaverIdleUnitOfThisDesktop()
{
    const QString desktops = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    for (const QString& desktop : desktops.split(QLatin1Char(':')))
        if (desktop.compare(QStringLiteral("KDE"), Qt::CaseInsensitive) == 0)
            return ScreenSaverIdleUnit::Milliseconds;
    return ScreenSaverIdleUnit::Seconds;
}

DesktopIdleTime::DesktopIdleTime(QDBusConnection sessionBus, ScreenSaverIdleUnit screenSaverUnit, QString x11Display,
                                 const QString& waylandDisplay)
    : m_bus(std::move(sessionBus)), m_wayland(waylandDisplay), m_x11(std::move(x11Display))
{
    const double screenSaverUnitsPerSecond = screenSaverUnit == ScreenSaverIdleUnit::Milliseconds ? 1000.0 : 1.0;
    const QString screenSaverInterface = screenSaverService;
    m_sources = {
        {mutterService, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
         QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"), 1000.0, std::nullopt},
        {screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaverInterface,
         QStringLiteral("GetSessionIdleTime"), screenSaverUnitsPerSecond, std::nullopt},
        {screenSaverService, QStringLiteral("/ScreenSaver"), screenSaverInterface, QStringLiteral("GetSessionIdleTime"),
         screenSaverUnitsPerSecond, std::nullopt},
    };
    if (!m_bus.isConnected())
        return;
    m_watcher.setConnection(m_bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher.setWatchedServices({mutterService, screenSaverService});
    QObject::connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, &m_watcher,
                     [this](const QString& service, const QString&, const QString& newOwner) {
                         serviceOwnerChanged(service, newOwner);
                     });
}

std::optional<double> DesktopIdleTime::seconds() const
{
    if (!m_bus.isConnected())
        return askTheDisplayServer();
    const SteadyTime now = std::chrono::steady_clock::now();
    for (Source& source : m_sources) {
        if (!worthAsking(source, now))
            continue;
        if (const auto answer = ask(source)) {
            source.silentSince.reset();
            return answer;
        }
        source.silentSince = now;
    }
    return askTheDisplayServer();
}

std::optional<double> DesktopIdleTime::askTheDisplayServer() const
{
    if (const auto answer = m_wayland.seconds())
        return answer;
    return m_x11.seconds();
}

bool DesktopIdleTime::worthAsking(const Source& source, SteadyTime now) const
{
    return !source.silentSince || now - *source.silentSince >= silentSourceRetry;
}

std::optional<double> DesktopIdleTime::ask(const Source& source) const
{
    const auto call = QDBusMessage::createMethodCall(source.service, source.path, source.interface, source.method);
    // Block, not BlockWithGui: nothing else of the program may run while it waits.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, answerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Mutter answers a uint64, the screen saver a uint32; anything else is
    // a service that only carries the name.
    const QVariant& units = reply.arguments().constFirst();
    const int type = units.metaType().id();
    if (type != QMetaType::ULongLong && type != QMetaType::UInt)
        return std::nullopt;
    return static_cast<double>(units.toULongLong()) / source.unitsPerSecond;
}

void DesktopIdleTime::serviceOwnerChanged(const QString& service, const QString& newOwner)
{
    if (newOwner.isEmpty())
        return;
    for (Source& source : m_sources)
        if (source.service == service)
            source.silentSince.reset();
}

} // namespace quellora::platform
