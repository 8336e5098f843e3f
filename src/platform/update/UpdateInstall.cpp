/*
 * Takes a release notice through download, checks and unpacking to a swapped install folder and a
 * relaunched program. The archive is downloaded to a temporary file, prepared on a worker thread
 * and renamed to a staged folder, and an install request uses that result or waits for it.
 * Callbacks share a record of the preparation, so one that was replaced can still end without
 * being taken for the current one. A ringing or snoozed alarm holds back the install, but not the
 * preparation. When preparation, the last check or the swap fails during an install, the notice's
 * page is opened instead.
 */
#include "platform/update/UpdateInstall.h"

#include "core/update/UpdateFailure.h"
#include "core/util/Log.h"
#include "platform/update/InstallFolder.h"
#include "platform/update/StagedTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace quellora::platform {

namespace fs = std::filesystem;
using update::UpdateFailure;

// Held by m_ready and by the callbacks still under way, and read or changed on the main thread
// only; the worker just carries a reference. The result is set once and then stands.
struct UpdateInstall::Preparation {
    update::ReleaseNotice notice;
    std::string unique;
    std::unique_ptr<QTemporaryFile> archive;
    std::optional<PreparationResult> result;
    std::vector<std::function<void(const PreparationResult&)>> waiters;
    // Cleared when another preparation takes over, an install falls back or the owner goes; a tree
    // that arrives afterwards is deleted, not staged.
    bool current = true;
};

// Only these two services get defaults. openPage and quit are called without a check, so the
// caller must supply them; the alarm questions and stopGuards may stay unset.
UpdateInstall::UpdateInstall(Services services, QObject* parent) : QObject(parent), m_services(std::move(services))
{
    if (!m_services.canReplace)
        m_services.canReplace = canReplaceInstallFolder;
    if (!m_services.startDetached)
        m_services.startDetached = startDetachedProgram;
}

UpdateInstall::~UpdateInstall()
{
    if (m_ready)
        m_ready->current = false;
}

bool UpdateInstall::pointsAtFeedHost(const update::ReleaseNotice& notice) const
{
    return update::isOnFeedSite(notice.url, m_services.feedUrl);
}

bool UpdateInstall::alarmHolds() const
{
    return (m_services.isRingingActive && m_services.isRingingActive())
           || (m_services.isSnoozePending && m_services.isSnoozePending());
}

void UpdateInstall::prefetch(const update::ReleaseNotice& notice)
{
    if (!notice.isInstallable() || !pointsAtFeedHost(notice) || !m_services.canReplace(m_services.installFolder))
        return;
    // A record for the same build counts even if it failed, so repeated notices do not download it
    // again. fallBack() drops the record, and the next call starts afresh.
    if (m_ready && m_ready->notice.build == notice.build)
        return;
    startPreparation(notice);
}

void UpdateInstall::startPreparation(const update::ReleaseNotice& notice)
{
    if (m_ready)
        m_ready->current = false;
    auto preparation = std::make_shared<Preparation>();
    preparation->notice = notice;
    preparation->unique = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    m_ready = preparation;

    // A private file (0600), removed with the preparation whatever the outcome.
    preparation->archive = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qz-update-XXXXXX.tar"));
    if (!preparation->archive->open()) {
        // This ends before startPreparation() returns, so install() can find the result already
        // set right after its prefetch().
        finishPreparation(preparation, UpdateFailure::download);
        return;
    }
    m_transfer.get(QUrl(QString::fromStdString(notice.url), QUrl::StrictMode),
                   QByteArrayLiteral("Quellora updater (Linux)"), {maxArchiveBytes, downloadTimeLimit},
                   preparation->archive.get(), [this, preparation](bool ok) {
                       // The checks are given only the file's path, so bytes still in this
                       // object's buffer must be written out first.
                       if (!ok || !preparation->archive->flush()) {
                           finishPreparation(preparation, UpdateFailure::download);
                           return;
                       }
                       runChecks(preparation);
                   });
}

void UpdateInstall::runChecks(const std::shared_ptr<Preparation>& preparation)
{
    // The worker gets copies and so never reads this object's members. The deadline starts here,
    // after the download, which has its own limit.
    PreparationInput input{
        .archivePath = preparation->archive->fileName().toStdString(),
        .notice = preparation->notice,
        .currentBuild = m_services.currentBuild,
        .installFolder = m_services.installFolder,
        .unique = preparation->unique,
        .publicKeys = m_services.publicKeys,
        .limits = {},
        .deadline = std::chrono::steady_clock::now() + m_prepareTimeLimit,
    };
    // The worker's own deadline ends a long unpack; this timer answers the
    // install even if the worker is stuck somewhere the deadline is not seen.
    auto* watchdog = new QTimer(this);
    watchdog->setSingleShot(true);
    connect(watchdog, &QTimer::timeout, this, [this, preparation, watchdog] {
        watchdog->deleteLater();
        finishPreparation(preparation, UpdateFailure::unpack);
    });
    // The extra five seconds let the worker report its own timeout first: with the default limit
    // of 120 seconds this fires after 125.
    watchdog->start(m_prepareTimeLimit + std::chrono::seconds(5));

    // Both pointers turn null when their objects are destroyed. They are tested only in the call
    // posted to the main thread, where those objects live, so nothing can vanish between test and
    // use.
    QPointer<UpdateInstall> self(this);
    QPointer<QTimer> timer(watchdog);
    // The preparation is handed straight back, so that its last reference
    // (and its archive file) is never dropped on the worker.
    QThread* worker = QThread::create([input, preparation, self, timer]() mutable {
        PreparationResult result = prepareArchive(input);
        // Posted to the application object, not to this one, so that it can still run after this
        // object is gone and delete the unpacked tree.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result = std::move(result), preparation = std::move(preparation), self, timer]() mutable {
                if (timer)
                    timer->deleteLater();
                if (!self) {
                    if (const auto* folder = std::get_if<std::string>(&result))
                        removeTree(*folder);
                    return;
                }
                self->finishPreparation(preparation, std::move(result));
            },
            Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("update preparation"));
    // The thread has no parent and nobody waits for it, so it removes itself. Connected before the
    // start, or a quick worker could finish unnoticed.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}

void UpdateInstall::finishPreparation(const std::shared_ptr<Preparation>& preparation, PreparationResult result)
{
    if (const auto* folder = std::get_if<std::string>(&result)) {
        // A preparation that was replaced, or whose time ran out, never
        // stages: only the current one may be swapped in.
        if (!preparation->current || preparation->result) {
            removeTree(*folder);
            return;
        }
        const fs::path unpacked(*folder);
        const fs::path install(m_services.installFolder);
        const auto staged =
            (install.parent_path() / update::stagedName(install.filename().string(), preparation->unique)).string();
        // rename() cannot cross filesystems, so the unpacked tree must already lie on the one that
        // holds the install folder's parent.
        if (::rename(unpacked.c_str(), staged.c_str()) != 0) {
            removeTree(*folder);
            result = UpdateFailure::copy;
        } else {
            result = staged;
        }
    }
    // The first answer stands: a failure reported by the worker after the watchdog has fired is
    // dropped here.
    if (preparation->result)
        return;
    preparation->archive.reset();
    preparation->result = result;
    // Taken out before the calls, as a waiter may drop m_ready or start another preparation.
    auto waiters = std::move(preparation->waiters);
    for (auto& waiter : waiters)
        waiter(result);
    changed.notify();
}

void UpdateInstall::install(const update::ReleaseNotice& notice)
{
    if (m_phase == Phase::working || alarmHolds())
        return;
    // Checked before any path that opens the page, so an address off the update site is not opened
    // either.
    if (!pointsAtFeedHost(notice)) {
        log::failure("update not installed", "the notice's address is not on the update site");
        return;
    }
    if (!notice.isInstallable() || !m_services.canReplace(m_services.installFolder)) {
        m_services.openPage(notice.url);
        return;
    }
    m_phase = Phase::working;
    changed.notify();
    prefetch(notice);
    // prefetch() asks canReplace again and may decline this time, which leaves nothing to wait
    // for.
    if (!m_ready) {
        m_phase = Phase::idle;
        changed.notify();
        m_services.openPage(notice.url);
        return;
    }
    if (m_ready->result) {
        const auto result = *m_ready->result;
        // Queued so that install() returns before any swap or quit. The result is copied because
        // the record may be gone by then.
        QMetaObject::invokeMethod(
            this, [this, notice, result] { proceed(notice, result); }, Qt::QueuedConnection);
        return;
    }
    m_ready->waiters.push_back([this, notice](const PreparationResult& result) { proceed(notice, result); });
}

void UpdateInstall::fallBack(const update::ReleaseNotice& notice, std::string_view reason)
{
    log::notice(update::notInstalledLogLine(reason));
    // A preparation still under way must not stage its tree after this; with the record dropped,
    // the next request downloads again.
    if (m_ready)
        m_ready->current = false;
    m_ready.reset();
    m_phase = Phase::idle;
    changed.notify();
    m_services.openPage(notice.url);
}

void UpdateInstall::proceed(const update::ReleaseNotice& notice, const PreparationResult& result)
{
    if (const auto* failure = std::get_if<UpdateFailure>(&result)) {
        fallBack(notice, update::failureName(*failure));
        return;
    }
    const std::string staged = std::get<std::string>(result);
    // An alarm that started while the preparation was awaited wins: the
    // staged tree stays for a later install.
    if (alarmHolds()) {
        m_phase = Phase::idle;
        changed.notify();
        return;
    }
    // The tree may have been staged long before the user asked, so it is checked again just before
    // use, with a fresh time limit.
    const auto deadline = std::chrono::steady_clock::now() + m_prepareTimeLimit;
    if (const auto failure = checkStagedTree(staged, notice, m_services.currentBuild, deadline)) {
        removeTree(staged);
        fallBack(notice, update::failureName(*failure));
        return;
    }
    ::chmod(staged.c_str(), 0755);
    // Asked again because the check above can take a while, and this is the last point before the
    // install folder changes.
    if (alarmHolds()) {
        m_phase = Phase::idle;
        changed.notify();
        return;
    }
    if (const auto swapped = swapInstallFolder(staged, m_services.installFolder); !swapped) {
        log::failure("update swap", swapped.message());
        removeTree(staged);
        fallBack(notice, update::failureName(UpdateFailure::copy));
        return;
    }
    // The staged path has been used up by the swap, so a later install must not find it in the
    // record.
    m_ready.reset();
    // The new build is in place. Exiting is only right when nothing rings and
    // the new program has started; otherwise this one keeps running.
    if (alarmHolds()) {
        m_phase = Phase::idle;
        changed.notify();
        return;
    }
    const RelaunchCommand relaunch = relaunchCommand(m_services.installFolder, ::getpid());
    if (!m_services.startDetached(relaunch.program, relaunch.arguments)) {
        log::failure("update relaunch", "the new program could not be started; it runs at the next start");
        m_phase = Phase::idle;
        changed.notify();
        return;
    }
    // Left until the new program has been started, so that every earlier return keeps the guards
    // running.
    if (m_services.stopGuards)
        m_services.stopGuards();
    m_services.quit();
}

// For pid 4120 the arguments are "--after-update" and "4120".
RelaunchCommand relaunchCommand(const std::string& installFolder, qint64 pid)
{
    return {QString::fromStdString((fs::path(installFolder) / update::programPath).string()),
            {QStringLiteral("--after-update"), QString::number(pid)}};
}

// Output goes to the null device, so the new program does not write to this one's terminal or
// pipes. True means it was launched, not that it came up well.
bool startDetachedProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace quellora::platform
