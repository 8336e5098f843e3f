#pragma once

#include "core/ports/Clock.h"
#include "core/update/UpdateChecker.h"
#include "core/update/UpdateStatus.h"
#include "platform/update/ChildProcessUpdateFeed.h"
#include "platform/update/UpdateInstall.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora::platform {

// The program's self-update as it ships: the feed and keys of the build, the
// install folder the program runs from, the checker and the installer wired
// together. What the shell and the settings screen read and ask for.
class SelfUpdate final : public QObject, public update::UpdateStatus {
public:
    struct Hooks {
        std::function<bool()> isRingingActive;
        std::function<bool()> isSnoozePending;
        std::function<void()> stopGuards;
        // Puts the ring volume back and saves the state, as any exit does.
        std::function<void()> beforeExit;
    };

    explicit SelfUpdate(Hooks hooks, QObject* parent = nullptr);
    ~SelfUpdate() override;

    // At start: removes leftovers beside the install folder, then checks
    // when due.
    void start(TimePoint now);
    void check(bool force, TimePoint now, std::function<void()> done);
    const update::UpdateChecker& checker() const { return m_checker; }

    bool hasFeed() const override { return m_checker.hasFeed(); }
    bool isChecking() const override { return m_checker.isChecking(); }
    bool hasAnswer() const override { return m_checker.hasAnswer(); }
    bool lastCheckFailed() const override { return m_checker.lastCheckFailed(); }
    const std::optional<update::ReleaseNotice>& available() const override { return m_checker.available(); }
    std::optional<std::string> offeredVersionText() const override;
    bool isInstalling() const override { return m_install.phase() == UpdateInstall::Phase::working; }
    void checkNow(TimePoint now, std::function<void()> done) override { check(true, now, std::move(done)); }
    void installOffered() override;

private:
    std::string m_installFolder;
    std::unique_ptr<ChildProcessUpdateFeed> m_feed;
    update::UpdateChecker m_checker;
    UpdateInstall m_install;
    Connection m_checkerChanged;
    Connection m_installChanged;
};

} // namespace quellora::platform
