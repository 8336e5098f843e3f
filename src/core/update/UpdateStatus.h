#pragma once

#include "core/ports/Clock.h"
#include "core/update/ReleaseNotice.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>

namespace quellora::update {

// What a screen reads of the self-update and asks of it, without knowing how
// it is done: the settings screen's update row, the home screen's button.
class UpdateStatus {
public:
    virtual ~UpdateStatus() = default;

    // Absent when the build has no update feed: the row falls silent.
    virtual bool hasFeed() const = 0;
    virtual bool isChecking() const = 0;
    // The feed has answered once; with no offer, the program is up to date.
    virtual bool hasAnswer() const = 0;
    // The last check ended without the feed's answer.
    virtual bool lastCheckFailed() const = 0;
    virtual const std::optional<ReleaseNotice>& available() const = 0;
    // The offered version as the user sees it.
    virtual std::optional<std::string> offeredVersionText() const = 0;
    // An install is under way ("Updating…").
    virtual bool isInstalling() const = 0;

    // The user's requests; neither waits for an outcome.
    virtual void checkNow(TimePoint now, std::function<void()> done) = 0;
    virtual void installOffered() = 0;

    // Fired when anything above may have changed.
    Signal<> changed;
};

} // namespace quellora::update
