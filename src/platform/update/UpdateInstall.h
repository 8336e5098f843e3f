#pragma once

#include "core/update/ReleaseNotice.h"
#include "core/util/Signal.h"
#include "platform/update/ArchivePreparation.h"
#include "platform/update/HttpsTransfer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora::platform {

// Prepares an offered build in the background and installs it when the user
// asks: the swap of the install folder and the relaunch of the new program.
// Lives on the main thread; one preparation at a time.
class UpdateInstall final : public QObject {
public:
    enum class Phase { idle, working };

    struct Services {
        std::string installFolder; // holds bin/dovrel
        std::int64_t currentBuild;
        std::string feedUrl; // notices must point at its host
        QList<QByteArray> publicKeys;
        std::function<bool()> isRingingActive;
        std::function<bool()> isSnoozePending;
        std::function<void(const std::string& url)> openPage;
        std::function<void()> stopGuards;
        // Starts a program with an argument vector, detached; false when it
        // could not be started.
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
        std::function<void()> quit;
        // Whether the install folder may be replaced; the default looks at
        // the folder itself.
        std::function<bool(const std::string& installFolder)> canReplace;
    };

    static constexpr std::uint64_t maxArchiveBytes = 512ULL * 1024 * 1024;
    static constexpr std::chrono::milliseconds downloadTimeLimit{120000};
    static constexpr std::chrono::milliseconds prepareTimeLimit{120000};

    explicit UpdateInstall(Services services, QObject* parent = nullptr);
    ~UpdateInstall() override;

    Phase phase() const { return m_phase; }
    HttpsTransfer& transfer() { return m_transfer; }
    void setPrepareTimeLimit(std::chrono::milliseconds limit) { m_prepareTimeLimit = limit; }

    // Starts preparing the notice's build unless it is under way or done, or
    // the folder cannot be replaced.
    void prefetch(const update::ReleaseNotice& notice);
    // The user's request; returns at once.
    void install(const update::ReleaseNotice& notice);

    // Fired when phase changes, and when a preparation ends.
    Signal<> changed;

private:
    struct Preparation;

    void startPreparation(const update::ReleaseNotice& notice);
    void runChecks(const std::shared_ptr<Preparation>& preparation);
    void finishPreparation(const std::shared_ptr<Preparation>& preparation, PreparationResult result);
    void proceed(const update::ReleaseNotice& notice, const PreparationResult& result);
    void fallBack(const update::ReleaseNotice& notice, std::string_view reason);
    bool alarmHolds() const;
    bool pointsAtFeedHost(const update::ReleaseNotice& notice) const;

    Services m_services;
    Phase m_phase = Phase::idle;
    std::shared_ptr<Preparation> m_ready;
    std::chrono::milliseconds m_prepareTimeLimit = prepareTimeLimit;
    HttpsTransfer m_transfer;
};

// How the new program is started after the swap: the installed program, as
// one argument whatever blanks its path holds (no shell reads it), told which
// process to wait for.
struct RelaunchCommand {
    QString program;
    QStringList arguments;
};
RelaunchCommand relaunchCommand(const std::string& installFolder, qint64 pid);

// Starts a program detached with an argument vector, no shell.
bool startDetachedProgram(const QString& program, const QStringList& arguments);

} // namespace quellora::platform
