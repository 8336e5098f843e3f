#include "app/AlarmClock.h"

#include "app/AppDelegate.h"
#include "app/EngineEnvironment.h"
#include "app/Screens.h"
#include "core/design/HomeClock.h"
#include "core/shell/Router.h"
#include "platform/log/SyslogSink.h"
#include "platform/shell/ActivationServer.h"
#include "platform/shell/TerminationSignals.h"
#include "platform/shell/TrayHostWatcher.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/StatusItem.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace quellora::app {

namespace {

// A StatusNotifier host, or on X11 the older system tray that Qt falls back to.
bool trayPresent(const platform::TrayHostWatcher& hosts)
{
    if (hosts.hostPresent())
        return true;
    return QGuiApplication::platformName() == QLatin1String("xcb") && QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace

AlarmClock::AlarmClock(const std::string& activationSocket)
    : m_memory(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dovrel"), QStringLiteral("Quellora"))
{
    platform::installSyslogSink();
    // The window icon is set with the tray item's mood icons, after the main
    // window's first frame: drawing its sizes for the window and sending them
    // to the display is nothing a person waits for.

    // Stop requests that cannot be refused are caught first, so that even a
    // start-up cut short leaves the state file whole.
    m_signals = std::make_unique<platform::TerminationSignals>();

    // Listen before the slow part of start-up (the sound server may take
    // seconds to answer at login): a launch meanwhile waits for the answer,
    // which comes once the event loop runs, instead of giving up on this
    // instance and starting a second alarm clock beside it.
    if (!activationSocket.empty()) {
        m_activation = std::make_unique<platform::ActivationServer>();
        m_activation->listen(QString::fromStdString(activationSocket));
    }

    m_environment = std::make_unique<EngineEnvironment>(m_clock, m_timers);
    m_screens = std::make_unique<Screens>(Screens::Wiring{
        .router = m_router,
        .newAlarmRoute = newAlarmEditorRoute,
        .sources = *m_environment,
        .memory = m_memory,
        .clock = m_clock,
        .timers = m_timers,
    });

    m_delegate = std::make_unique<AppDelegate>(AppDelegate::Dependencies{
        .environment = *m_environment,
        .clock = m_clock,
        .timers = m_timers,
        .router = m_router,
        .memory = m_memory,
        .screens = [screens = m_screens.get()](const AppRoute& route,
                                               QWidget* parent) { return screens->build(route, parent); },
        .onboarding = [screens = m_screens.get()](QWidget* parent) { return screens->buildOnboarding(parent); },
        .newAlarmRoute = newAlarmEditorRoute,
        .fractionalHour = [](TimePoint moment) { return HomeClock::hour(moment); },
        .listInTaskbar = {},
        .trayHostPresent = [this] { return trayPresent(trayHosts()); },
        .afterStatusItem = [this] { trayHosts(); },
    });
    m_environment->attachShell(m_delegate.get());

    QObject::connect(m_signals.get(), &platform::TerminationSignals::terminationRequested, m_delegate.get(),
                     [delegate = m_delegate.get()](int) { delegate->terminateGracefully(); });
    endEventLoopOnApproval(*m_delegate);
    // A logout asks running programs to save their work; the state is written
    // now, and the session's SIGTERM then ends the program in order.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_delegate.get(),
                     [environment = m_environment.get()](QSessionManager&) { environment->persistState(); });

    if (m_activation) {
        QObject::connect(
            m_activation.get(), &platform::ActivationServer::activationRequested, m_delegate.get(),
            [delegate = m_delegate.get()](const platform::LaunchTokens& launch) { delegate->handleReopen(launch); });
        m_activation->setQuitHandler([delegate = m_delegate.get()] { return delegate->quitForLaunch(); });
    }
}

AlarmClock::~AlarmClock()
{
    m_activation.reset();
    m_environment->attachShell(nullptr);
    m_delegate.reset();
    m_trayHosts.reset();
    m_screens.reset();
    m_environment.reset();
    m_signals.reset();
}

platform::TrayHostWatcher& AlarmClock::trayHosts()
{
    if (m_trayHosts)
        return *m_trayHosts;
    m_trayHosts = std::make_unique<platform::TrayHostWatcher>();
    // The tray host may come (again) after start-up: the panel starts late or
    // restarts. A new icon finds it.
    QObject::connect(m_trayHosts.get(), &platform::TrayHostWatcher::hostAppeared, m_delegate.get(), [this] {
        if (auto* item = m_delegate->statusItem())
            item->create();
    });
    QObject::connect(m_trayHosts.get(), &platform::TrayHostWatcher::hostPresenceChanged, m_delegate.get(),
                     [this] { m_delegate->trayHostChanged(); });
    return *m_trayHosts;
}

int AlarmClock::run()
{
    QTimer::singleShot(0, m_delegate.get(), [this] {
        m_delegate->launch();
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, m_delegate.get(),
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 m_delegate->didBecomeActive();
                         });
    });
    return QApplication::exec();
}

} // namespace quellora::app
