/*
 * Writes the service, timer and autostart files and has systemctl enable, restart or disable the
 * units. Files are replaced atomically first, then the manager is asked to reload, and whether it
 * answers decides if later calls go through it or let systemctl edit the unit folder itself.
 * Removal runs the other way round: units are disabled while their files still exist, then
 * deleted, then the manager reloads. Only a unit that cannot be written makes an install fail;
 * autostart and systemctl troubles are just logged.
 */
#include "platform/guards/SystemdUserUnits.h"

#include "core/util/Log.h"
#include "core/util/Result.h"
#include "platform/guards/SystemdUnitText.h"
#include "platform/guards/XdgAutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

constexpr std::string_view syncFailed = "failed to sync LaunchAgent";

std::string configHome()
{
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask; an unset or empty
    // HOME falls back to the password database.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && value[0] == '/')
        return value;
    std::string home;
    if (const char* value = std::getenv("HOME"); value && value[0] != '\0')
        home = value;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        home = entry->pw_dir;
    return home + "/.config";
}

std::string ownExecutable()
{
    const QString path =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("/proc/self/exe");
    // Symbolic links are resolved so the units name the real file. The canonical path is empty
    // when the file does not exist, and then the unresolved path is kept.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return (resolved.isEmpty() ? path : resolved).toStdString();
}

// Temporary file, flushed to the disk, renamed over the unit: systemd never
// reads half a unit, whenever the process dies.
Status writeAtomically(const std::string& path, const std::string& text)
{
    // Until commit() the text lives in a temporary file, which QSaveFile discards when it is
    // destroyed, so each early return leaves the previous unit as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure("could not create " + path + ": " + file.errorString().toStdString());
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size || !file.flush())
        return Status::failure("could not write " + path + ": " + file.errorString().toStdString());
    // flush() only hands Qt's buffer to the kernel. Without the fsync before the rename, a power
    // cut could leave the new name on a file whose content never reached the disk.
    if (::fsync(file.handle()) != 0)
        return Status::failure("could not flush " + path + " to disk: " + std::strerror(errno));
    if (!file.commit())
        return Status::failure("could not replace " + path + ": " + file.errorString().toStdString());
    const auto folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    // The rename is an entry in the folder, so the folder is synced too. A failure here is passed
    // over, because the new file is already in place.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return Status::success();
}

bool exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

void removeFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A file that is already gone counts as removed.
    if (file.exists() && !file.remove())
        log::failure("failed to remove " + path, file.errorString().toStdString());
}

} // namespace

SystemdUserUnits::Setup SystemdUserUnits::userSetup()
{
    Setup setup;
    setup.unitFolder = configHome() + "/systemd/user";
    setup.autostartFolder = configHome() + "/autostart";
    setup.executable = ownExecutable();
    setup.systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    // With the bare name the lookup is left to the start of the process, where a missing systemctl
    // is logged.
    if (setup.systemctl.isEmpty())
        setup.systemctl = QStringLiteral("systemctl");
    setup.environment = QProcessEnvironment::systemEnvironment();
    return setup;
}

SystemdUserUnits::SystemdUserUnits(Setup setup) : m_setup(std::move(setup)) {}

std::string SystemdUserUnits::servicePath() const
{
    return m_setup.unitFolder + "/" + serviceName;
}

std::string SystemdUserUnits::timerPath() const
{
    return m_setup.unitFolder + "/" + timerName;
}

std::string SystemdUserUnits::autostartPath() const
{
    // Empty when there is no autostart folder, so callers test the folder before they use this
    // path.
    return m_setup.autostartFolder.empty() ? std::string() : m_setup.autostartFolder + "/" + autostartEntryName;
}

void SystemdUserUnits::writeAutostartEntry() const
{
    if (m_setup.autostartFolder.empty())
        return;
    const auto text = autostartEntryText(m_setup.executable);
    if (!text) {
        log::failure(syncFailed, "the program's path cannot be written in an autostart entry: " + m_setup.executable);
        return;
    }
    if (!QDir().mkpath(QString::fromStdString(m_setup.autostartFolder))) {
        log::failure(syncFailed, "could not create the folder " + m_setup.autostartFolder);
        return;
    }
    if (auto written = writeAtomically(autostartPath(), *text); !written)
        log::failure(syncFailed, written.message());
}

bool SystemdUserUnits::install(const std::vector<LaunchCalendarEntry>& entries)
{
    // Checked before anything is written, so a path that is not absolute leaves the existing files
    // untouched.
    const auto execStart = execStartValue(m_setup.executable);
    if (!execStart) {
        log::failure(syncFailed, "the program's own path is not absolute: " + m_setup.executable);
        return false;
    }
    if (!QDir().mkpath(QString::fromStdString(m_setup.unitFolder))) {
        log::failure(syncFailed, "could not create the folder " + m_setup.unitFolder);
        return false;
    }
    if (auto written = writeAtomically(servicePath(), serviceUnitText(*execStart)); !written) {
        log::failure(syncFailed, written.message());
        return false;
    }
    // Outside systemd's graphical sessions nothing starts the service at
    // login; the units stay the ones that start the program at alarm times.
    writeAutostartEntry();
    const bool withTimer = !entries.empty();
    if (withTimer) {
        // On failure the service file is already replaced but nothing has been enabled or reloaded
        // yet; the next install writes both again.
        if (auto written = writeAtomically(timerPath(), timerUnitText(entries)); !written) {
            log::failure(syncFailed, written.message());
            return false;
        }
    } else if (exists(timerPath())) {
        // Disabling needs the unit file, so it goes first.
        disable(timerName, reloadManager(), true);
        removeFile(timerPath());
    }

    // Comes after all the writes so that the manager sees the new text. The answer also picks the
    // way for the next step: no manager means systemctl enables the units on disk.
    const bool manager = reloadManager();
    QStringList units{QString::fromLatin1(serviceName)};
    if (withTimer)
        units << QString::fromLatin1(timerName);
    systemctl(QStringList{QStringLiteral("enable")} + units, !manager);
    // A running timer takes its new calendar at a restart; the service is
    // left as it is, so a sync never starts a second program.
    if (manager && withTimer)
        systemctl({QStringLiteral("restart"), QString::fromLatin1(timerName)}, false);
    return true;
}

void SystemdUserUnits::uninstall()
{
    // Tells whether a manager answers and makes it read the unit files before they are disabled.
    const bool manager = reloadManager();
    if (exists(timerPath()))
        disable(timerName, manager, true);
    // The last argument keeps the service running, while the timer above is stopped as well as
    // disabled.
    if (exists(servicePath()))
        disable(serviceName, manager, false);
    removeFile(timerPath());
    removeFile(servicePath());
    if (!m_setup.autostartFolder.empty())
        removeFile(autostartPath());
    // With the files gone, a second reload makes the manager drop the units it had loaded from
    // them.
    if (manager)
        reloadManager();
}

void SystemdUserUnits::disable(const char* unit, bool manager, bool stop) const
{
    QStringList arguments{QStringLiteral("disable")};
    // Stopping a unit takes a running manager; without one only the links on disk are removed.
    if (manager && stop)
        arguments << QStringLiteral("--now");
    arguments << QString::fromLatin1(unit);
    systemctl(arguments, !manager);
}

bool SystemdUserUnits::reloadManager() const
{
    // Quiet because a non-zero exit status is the expected answer where no manager runs. A
    // systemctl that cannot start, crashes or times out gives -1, which also counts as no manager,
    // but is logged.
    return systemctl({QStringLiteral("daemon-reload")}, false, true) == 0;
}

int SystemdUserUnits::systemctl(const QStringList& arguments, bool clientSide, bool quiet) const
{
    QProcess process;
    // A copy, so the client-side setting holds for this one call and m_setup stays unchanged.
    auto environment = m_setup.environment;
    if (clientSide)
        environment.insert(QStringLiteral("SYSTEMCTL_INSTALL_CLIENT_SIDE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // With no input to read and its output discarded, systemctl cannot wait for an answer or fill
    // a pipe nobody empties.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QStringList fullArguments =
        QStringList{QStringLiteral("--user"), QStringLiteral("--no-ask-password")} + arguments;
    const auto what = "systemctl --user " + arguments.join(QLatin1Char(' ')).toStdString();
    // Program and arguments are passed as a list, with no shell in between, so nothing in them
    // needs quoting.
    process.start(m_setup.systemctl, fullArguments);
    if (!process.waitForStarted()) {
        log::failure("could not run " + what, process.errorString().toStdString());
        return -1;
    }
    // The limit is in milliseconds: the default of 60 seconds becomes 60000. After a kill the
    // second wait lets the process end before the QProcess object is destroyed.
    if (!process.waitForFinished(static_cast<int>(m_setup.systemctlTimeout.count()))) {
        process.kill();
        process.waitForFinished();
        log::failure(what + " did not finish",
                     "stopped after " + std::to_string(m_setup.systemctlTimeout.count()) + " ms");
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        log::failure(what + " failed", "it crashed");
        return -1;
    }
    const int status = process.exitCode();
    if (status != 0 && !quiet)
        log::failure(what + " failed", "exit status " + std::to_string(status));
    return status;
}

} // namespace quellora::platform
