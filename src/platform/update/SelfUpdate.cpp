#include "platform/update/SelfUpdate.h"

#include "core/shell/AppLinks.h"
#include "core/shell/BuildInfo.h"
#include "core/shell/CommandLineMode.h"
#include "platform/update/HttpsUpdateFeed.h"
#include "platform/update/InstallFolder.h"
#include "platform/update/UpdateCrypto.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace quellora::platform {

namespace {

// The folder that holds bin/dovrel: the parent of the program's own folder.
std::string runningInstallFolder()
{
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    return folder.canonicalPath().toStdString();
}

// The check runs in a child of this very program ("--check-update-feed"),
// which asks the build's feed with HttpsUpdateFeed, so TLS never loads into
// the program that stays in the tray all day. The child has the feed's own
// time limit and some room to start on a busy machine.
std::unique_ptr<ChildProcessUpdateFeed> makeFeed()
{
    if (!links::updateFeed())
        return nullptr;
    const QString flag = QString::fromLatin1(commandLineFlag(CommandLineMode::checkUpdateFeed));
    return std::make_unique<ChildProcessUpdateFeed>(
        QCoreApplication::applicationFilePath(), QStringList{flag},
        ChildProcessUpdateFeed::Limits{HttpsUpdateFeed::maxFeedBytes,
                                       HttpsUpdateFeed::feedTimeLimit + std::chrono::seconds(20)});
}

} // namespace

SelfUpdate::SelfUpdate(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_installFolder(runningInstallFolder())
    , m_feed(makeFeed())
    , m_checker(links::updateFeed(), build::parseBuildNumber(build::buildNumberText()), m_feed.get())
    , m_install(UpdateInstall::Services{
          .installFolder = m_installFolder,
          .currentBuild = build::parseBuildNumber(build::buildNumberText()),
          .feedUrl = links::updateFeed().value_or(std::string()),
          .publicKeys = shippedUpdateKeys(),
          .isRingingActive = std::move(hooks.isRingingActive),
          .isSnoozePending = std::move(hooks.isSnoozePending),
          .openPage = [](const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); },
          .stopGuards = std::move(hooks.stopGuards),
          .startDetached = {},
          .quit =
              [beforeExit = std::move(hooks.beforeExit)] {
                  if (beforeExit)
                      beforeExit();
                  QCoreApplication::exit(0);
              },
          .canReplace = {},
      })
{
    m_checker.onNews = [this](const update::ReleaseNotice& notice) { m_install.prefetch(notice); };
    m_checkerChanged = m_checker.changed.connect([this] { changed.notify(); });
    m_installChanged = m_install.changed.connect([this] { changed.notify(); });
}

SelfUpdate::~SelfUpdate() = default;

void SelfUpdate::start(TimePoint now)
{
    if (canReplaceInstallFolder(m_installFolder))
        removeLeftovers(m_installFolder, build::parseBuildNumber(build::buildNumberText()));
    m_checker.check(false, now);
}

void SelfUpdate::check(bool force, TimePoint now, std::function<void()> done)
{
    m_checker.check(force, now, std::move(done));
}

void SelfUpdate::installOffered()
{
    if (const auto& offered = m_checker.available())
        m_install.install(*offered);
}

std::optional<std::string> SelfUpdate::offeredVersionText() const
{
    const auto& offered = m_checker.available();
    if (!offered)
        return std::nullopt;
    return update::shownVersion(*offered, build::shortVersion());
}

} // namespace quellora::platform
