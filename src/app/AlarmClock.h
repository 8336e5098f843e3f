#pragma once

#include "core/shell/Router.h"
#include "platform/time/QtTime.h"

#include <QSettings>

#include <memory>
#include <string>

namespace quellora::platform {
class ActivationServer;
class TerminationSignals;
class TrayHostWatcher;
} // namespace quellora::platform

namespace quellora::app {

class AppDelegate;
class Screens;
class EngineEnvironment;

// The composition root of the alarm clock: creates the long-lived services in
// a visible order, runs the event loop, and tears them down in reverse.
class AlarmClock {
public:
    // `activationSocket`: where later launches ask this one to come forward;
    // empty when there is no private folder for it.
    explicit AlarmClock(const std::string& activationSocket);
    ~AlarmClock();
    AlarmClock(const AlarmClock&) = delete;
    AlarmClock& operator=(const AlarmClock&) = delete;

    int run();

private:
    // The tray host is first asked about when the program needs the answer:
    // at the latest once the tray item is up, after the window's first frame.
    platform::TrayHostWatcher& trayHosts();

    platform::SystemClock m_clock;
    platform::QtTimerService m_timers;
    QSettings m_memory;
    // Outlives the screens and the delegate that move along it.
    Router m_router;
    std::unique_ptr<EngineEnvironment> m_environment;
    std::unique_ptr<Screens> m_screens;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<platform::TerminationSignals> m_signals;
    std::unique_ptr<platform::ActivationServer> m_activation;
    std::unique_ptr<platform::TrayHostWatcher> m_trayHosts;
};

} // namespace quellora::app
