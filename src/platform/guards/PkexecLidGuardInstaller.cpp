/*
 * Judges from the files on disk whether the lid guard is installed and whether installing it may
 * be offered, and runs the install program as root through pkexec. installBlocker() gives the
 * reason not to ask; install() does not repeat its checks, so it has to be consulted first.
 * install() returns without waiting and reports through its callback, which needs a running event
 * loop.
 */
#include "platform/guards/PkexecLidGuardInstaller.h"

#include "core/guards/LidGuardStatus.h"

#include <QProcess>
#include <QStringDecoder>

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

bool writableByOthers(const struct stat& info)
{
    // Mode 0755 passes, since 0755 & 022 is 0; 0775 leaves 020 and counts as writable.
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A regular file of `owner` that nobody else may change.
bool isOwnedFile(const std::string& path, std::uint32_t owner, bool executable)
{
    struct stat info {};
    // lstat() sees a link as a link, which then fails the regular-file test; a path that may be a
    // link goes through canonical() first.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != owner || writableByOthers(info))
        return false;
    return !executable || (info.st_mode & S_IXUSR) != 0;
}

std::optional<std::string> canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

// The file and every folder above it belong to root (or `owner`) and are
// writable by nobody else, so only an administrator could have put it there.
bool isInTrustedTree(const std::string& file, std::uint32_t owner)
{
    // Resolved first, so that the walk covers the folders that really hold the file, not those
    // around a link to it.
    const auto path = canonical(file);
    if (!path || !isOwnedFile(*path, owner, true))
        return false;
    // For /usr/lib/tool this checks /usr/lib, then /usr, then the empty rest, which becomes / and
    // ends the loop after its own check.
    std::string folder = *path;
    while (folder.size() > 1) {
        folder.erase(folder.find_last_of('/'));
        if (folder.empty())
            folder = "/";
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_uid != 0 && info.st_uid != owner)
            || writableByOthers(info))
            return false;
    }
    return true;
}

// pkexec's own words, or its tool's, when they decode; else the usual ones.
std::string failureMessage(const QByteArray& errorOutput)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = QString(decoder.decode(errorOutput)).trimmed();
    if (decoder.hasError() || text.isEmpty())
        return std::string(lidGuardText::approvalCancelled);
    return text.toStdString();
}

} // namespace

LidGuardInstallLayout LidGuardInstallLayout::besideProgram(const std::string& programFolder)
{
    const std::string folder = programFolder + "/" + lidguard::programFolderFromBin + "/";
    return LidGuardInstallLayout{.installProgram = folder + lidguard::installProgramName,
                                 .helperProgram = folder + lidguard::helperName,
                                 .builtInstallProgram = programFolder + "/" + lidguard::installProgramName};
}

PkexecLidGuardInstaller::PkexecLidGuardInstaller(LidGuardInstallLayout layout, std::uint32_t user, QObject* parent)
    : QObject(parent), m_layout(std::move(layout)), m_user(user)
{
}

bool PkexecLidGuardInstaller::isInstalled() const
{
    const auto helper = canonical(m_layout.helperProgram);
    if (!helper || !isOwnedFile(*helper, m_layout.trustedOwner, true))
        return false;
    // The templates are not resolved: one that is itself a link counts as not installed.
    for (const char* unit : {lidguard::pathUnitTemplate, lidguard::serviceUnitTemplate})
        if (!isOwnedFile(m_layout.unitFolder + "/" + unit, m_layout.trustedOwner, false))
            return false;
    return isPathUnitEnabled();
}

// `systemctl enable` of the user's instance leaves a link of root's in the
// wants folder that leads to the installed template; nothing else counts.
bool PkexecLidGuardInstaller::isPathUnitEnabled() const
{
    const std::string link = m_layout.enabledUnitFolder + "/" + lidguard::pathUnitInstance(m_user);
    struct stat linkInfo {};
    struct stat linked {};
    struct stat unit {};
    // lstat() describes the link itself, stat() what it leads to. Equal device and inode mean the
    // same file however the link spells its path, and a dangling link fails at stat().
    return ::lstat(link.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)
           && linkInfo.st_uid == m_layout.trustedOwner && ::stat(link.c_str(), &linked) == 0
           && ::stat((m_layout.unitFolder + "/" + lidguard::pathUnitTemplate).c_str(), &unit) == 0
           && linked.st_dev == unit.st_dev && linked.st_ino == unit.st_ino;
}

std::optional<std::string> PkexecLidGuardInstaller::installBlocker() const
{
    if (::access(m_layout.installProgram.c_str(), X_OK) != 0) {
        // A copy beside the program itself means a build folder, which gets a different message
        // from a build with no helper at all.
        if (!m_layout.builtInstallProgram.empty() && ::access(m_layout.builtInstallProgram.c_str(), X_OK) == 0)
            return std::string(notAnInstalledCopy);
        return std::string(lidGuardText::buildLacksHelper);
    }
    if (!isInTrustedTree(m_layout.installProgram, m_layout.trustedOwner))
        return std::string(notAnInstalledCopy);
    if (::access(m_layout.pkexec.c_str(), X_OK) != 0)
        return std::string(lidGuardText::approvalUnavailable) + m_layout.pkexec + " is missing.";
    return std::nullopt;
}

void PkexecLidGuardInstaller::install(Completion done)
{
    auto* process = new QProcess(this);
    process->setProgram(QString::fromStdString(m_layout.pkexec));
    process->setArguments({QString::fromStdString(m_layout.installProgram)});
    process->setStandardOutputFile(QProcess::nullDevice());
    // Both handlers hold a copy of `complete`, and the shared pointer gives them one callback
    // between them; whichever runs first empties it, so the result is reported at most once.
    auto pending = std::make_shared<Completion>(std::move(done));
    const auto complete = [process, pending](std::optional<std::string> failure) {
        process->deleteLater();
        if (auto report = std::exchange(*pending, nullptr))
            report(std::move(failure));
    };
    // Queued, so that `done` never runs inside this call, even when pkexec
    // cannot be started at all.
    connect(
        process, &QProcess::errorOccurred, this,
        [process, complete](QProcess::ProcessError error) {
            // Only a failed start is reported here, because finished() never follows it; a crash
            // does reach finished(), with a status other than NormalExit.
            if (error == QProcess::FailedToStart)
                complete(std::string(lidGuardText::approvalUnavailable) + process->errorString().toStdString());
        },
        Qt::QueuedConnection);
    connect(
        process, &QProcess::finished, this,
        [process, complete](int exitCode, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && exitCode == 0)
                complete(std::nullopt);
            else
                complete(failureMessage(process->readAllStandardError()));
        },
        Qt::QueuedConnection);
    // Started only once both handlers are connected, or an early failure would go unheard.
    process->start();
}

} // namespace quellora::platform
