#pragma once

#include "core/ports/LidGuardInstaller.h"

#include <vector>

namespace quellora::testing {

class FakeLidGuardInstaller final : public LidGuardInstaller {
public:
    bool isInstalled() const override { return installed; }
    std::optional<std::string> installBlocker() const override { return blocker; }
    void install(Completion done) override { pending.push_back(std::move(done)); }

    // The approval step ends: with `failure`, or with the files now in place or not.
    void finish(std::optional<std::string> failure, bool filesInPlace)
    {
        installed = filesInPlace;
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(failure));
    }

    bool installed = true;
    std::optional<std::string> blocker;
    std::vector<Completion> pending;
};

} // namespace quellora::testing
