#pragma once

#include "core/update/UpdateStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quellora::testing {

// A self-update whose state the test sets; it records the user's requests
// and announces a change only when told to.
class FakeUpdateStatus final : public update::UpdateStatus {
public:
    bool hasFeed() const override { return feed; }
    bool isChecking() const override { return checking; }
    bool hasAnswer() const override { return answered; }
    bool lastCheckFailed() const override { return failed; }
    const std::optional<update::ReleaseNotice>& available() const override { return offer; }
    std::optional<std::string> offeredVersionText() const override
    {
        if (!offer)
            return std::nullopt;
        return shownText.value_or(offer->version);
    }
    bool isInstalling() const override { return installing; }

    void checkNow(TimePoint now, std::function<void()> done) override
    {
        checks.push_back(now);
        pendingDone = std::move(done);
    }
    void installOffered() override { ++installs; }

    // Puts an offer of `version` up, shown as `shown` when given.
    void offerVersion(const std::string& version, std::optional<std::string> shown = std::nullopt)
    {
        offer = update::ReleaseNotice{.version = version, .build = 2, .url = "https://example.org/q.tar.gz"};
        shownText = std::move(shown);
    }
    void announce() { changed.notify(); }

    bool feed = true;
    bool checking = false;
    bool answered = false;
    bool failed = false;
    bool installing = false;
    std::optional<update::ReleaseNotice> offer;
    std::optional<std::string> shownText;
    std::vector<TimePoint> checks;
    std::function<void()> pendingDone;
    int installs = 0;
};

} // namespace quellora::testing
