#pragma once

#include "core/guards/LaunchCalendar.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <vector>

namespace quellora::platform {

// The launch agent on disk: a systemd user service that starts the program at
// the graphical login and a timer that starts it at the calendar entries, in
// the user's unit folder, enabled through `systemctl --user`. Where no user
// service manager answers (a session without one, a chroot), the units are
// enabled on disk by systemctl itself and take effect at the next login.
// Every operation blocks until systemctl has finished: run it off the main loop.
class SystemdUserUnits {
public:
    static constexpr const char* serviceName = "com.dovrel.app.service";
    static constexpr const char* timerName = "com.dovrel.app.timer";

    struct Setup {
        // ${XDG_CONFIG_HOME:-~/.config}/systemd/user
        std::string unitFolder;
        // ${XDG_CONFIG_HOME:-~/.config}/autostart; empty: no autostart entry.
        std::string autostartFolder;
        // The program's own path, resolved.
        std::string executable;
        // systemctl, as found on PATH.
        QString systemctl;
        // What systemctl runs with.
        QProcessEnvironment environment;
        std::chrono::milliseconds systemctlTimeout = std::chrono::seconds(60);
    };

    // This user's unit folder, this program, this process's environment. Made
    // on the main thread.
    static Setup userSetup();

    explicit SystemdUserUnits(Setup setup);

    // Writes the service, and the timer when there are entries (else removes
    // it), and enables them; writes the autostart entry beside them for
    // sessions that start no units at login. False, with the log line "failed to sync
    // LaunchAgent", when a unit could not be written; systemctl's own failures
    // are logged and leave the files in place for the next try.
    bool install(const std::vector<LaunchCalendarEntry>& entries);
    // Disables both units and deletes them and the autostart entry. The service is never stopped: it
    // may be this very program. Failures are logged and otherwise ignored.
    void uninstall();

    std::string servicePath() const;
    std::string timerPath() const;
    std::string autostartPath() const;

private:
    // systemctl --user with `arguments`; its exit status, or -1 when it could
    // not run to its end. `clientSide`: systemctl edits the unit folder itself.
    int systemctl(const QStringList& arguments, bool clientSide, bool quiet = false) const;
    // Asks the user's service manager to read the unit folder again; false
    // when none answers.
    bool reloadManager() const;
    void disable(const char* unit, bool manager, bool stop) const;
    // Failures are logged; the units still start the program at alarm times.
    void writeAutostartEntry() const;

    Setup m_setup;
};

} // namespace quellora::platform
