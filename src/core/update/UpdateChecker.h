#pragma once

#include "core/ports/Clock.h"
#include "core/update/ReleaseNotice.h"
#include "core/update/UpdateFeed.h"
#include "core/util/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora::update {

// Asks the version feed whether a newer build exists, at most once a day
// unless asked by hand, and keeps what it learnt. Lives on the main thread.
class UpdateChecker {
public:
    static constexpr auto throttle = std::chrono::hours(24);

    // `feedUrl` absent switches every check off; `feed` may then be null.
    UpdateChecker(std::optional<std::string> feedUrl, std::int64_t currentBuild, UpdateFeed* feed);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // The update currently offered; absent when there is none or nothing is
    // known yet.
    const std::optional<ReleaseNotice>& available() const { return m_available; }
    bool isChecking() const { return m_isChecking; }
    // The feed has once answered with a valid notice; never reset.
    bool hasAnswer() const { return m_hasAnswer; }
    // The last check that went out ended without a valid notice (no network,
    // an error page): what is known stays, but this check learnt nothing.
    bool lastCheckFailed() const { return m_lastCheckFailed; }
    bool hasFeed() const { return m_feedUrl.has_value(); }
    const std::optional<std::string>& feedUrl() const { return m_feedUrl; }
    std::int64_t currentBuild() const { return m_currentBuild; }

    // Told about every notice that a check leaves offered, also a repeated one.
    std::function<void(const ReleaseNotice&)> onNews;
    // Fired when available, isChecking or hasAnswer may have changed.
    Signal<> changed;

    // `done` runs when this check has ended (at once when it does not go out).
    void check(bool force, TimePoint now, std::function<void()> done = {});

private:
    void finish(const std::optional<std::string>& body);

    const std::optional<std::string> m_feedUrl;
    const std::int64_t m_currentBuild;
    UpdateFeed* m_feed;
    std::optional<ReleaseNotice> m_available;
    bool m_isChecking = false;
    bool m_hasAnswer = false;
    bool m_lastCheckFailed = false;
    std::optional<TimePoint> m_lastCheck;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellora::update
