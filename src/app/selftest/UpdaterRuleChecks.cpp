#include "app/selftest/SystemAndRingGroups.h"

#include "core/update/InstallPlace.h"
#include "core/update/InstallPlaceExamples.h"
#include "core/update/ReleaseNotice.h"
#include "core/update/UpdateFailure.h"
#include "core/util/Base64.h"
#include "platform/update/ArchivePreparation.h"
#include "platform/update/InstallFolder.h"
#include "platform/update/ProcessWait.h"
#include "platform/update/UpdateCrypto.h"
#include "platform/update/UpdateInstall.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quellora::app::selftest {

namespace {

using update::UpdateFailure;

// An install folder whose path holds a blank, as a user's own folder may.
const std::string installFolder(installPlaceExamples::userFolderWithABlank);

// What preparing `bytes` as an update gives for a notice that carries their
// checksum and `signature`, checked against the keys this build ships.
std::optional<UpdateFailure> preparationFailure(const QTemporaryDir& folder, const QByteArray& bytes,
                                                std::optional<std::string> signature)
{
    const QString archivePath = folder.filePath(QStringLiteral("update.tar"));
    QFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) || archive.write(bytes) != bytes.size())
        return std::nullopt;
    archive.close();
    const QString install = folder.filePath(QStringLiteral("Quellora"));
    if (!QDir().mkpath(install))
        return std::nullopt;

    platform::PreparationInput input;
    input.archivePath = archivePath.toStdString();
    input.notice = update::ReleaseNotice{"99.0", 999999, "https://example.invalid/update.tar",
                                         platform::sha256Hex(bytes), std::move(signature)};
    input.currentBuild = 1;
    input.installFolder = install.toStdString();
    input.unique = "selftest";
    input.publicKeys = platform::shippedUpdateKeys();
    input.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto result = platform::prepareArchive(input);
    if (const auto* failure = std::get_if<UpdateFailure>(&result))
        return *failure;
    return std::nullopt;
}

} // namespace

void updaterRuleChecks(const Check& check)
{
    check("an update must be our app, from our team, notarized", holds([] {
              // Nothing is unpacked unless the archive carries a signature
              // that one of our keys made.
              QTemporaryDir folder;
              if (!folder.isValid())
                  return false;
              const QByteArray bytes("an archive nobody signed");
              const std::string forged = base64Encode(std::vector<std::uint8_t>(64, 0x5A));
              const update::ReleaseNotice unsignedNotice{"99.0", 999999, "https://example.invalid/update.tar",
                                                         platform::sha256Hex(bytes), std::nullopt};
              return !unsignedNotice.isInstallable()
                     && preparationFailure(folder, bytes, std::nullopt) == UpdateFailure::signature
                     && preparationFailure(folder, bytes, forged) == UpdateFailure::signature
                     && QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size()
                            == 2;
          }));
    check("the relaunch quotes the app's path", holds([] {
              const auto relaunch = platform::relaunchCommand(installFolder, 42);
              // What the new program's argument vector will hold, and what
              // it reads back from it.
              std::vector<std::string> argv{relaunch.program.toStdString()};
              for (const QString& argument : relaunch.arguments)
                  argv.push_back(argument.toStdString());
              return argv == std::vector<std::string>{installFolder + "/bin/dovrel", "--after-update", "42"}
                     && platform::afterUpdatePid(argv) == 42;
          }));
    check("an app copy in Downloads or on a disk image is never replaced in place", holds([] {
              // Linux's disk images: removable media and an AppImage's own
              // mount. A plain folder of the user's stays replaceable by place.
              for (const auto& place : installPlaceExamples::places)
                  if (update::isReplaceablePlace(place.folder, false) != place.replaceable)
                      return false;
              return !platform::canReplaceInstallFolder(std::string(installPlaceExamples::removableMedia))
                     && !update::isReplaceablePlace(installFolder, true);
          }));
}

} // namespace quellora::app::selftest
