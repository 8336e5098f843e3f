/*
 * Keeps settings in memory; an edit is applied in place and counted even if it changes nothing.
 */
#pragma once

#include "core/guards/LidGuardStore.h"

namespace quellora::testing {

class FakeLidGuardStore final : public LidGuardStore {
public:
    const Settings& settings() const override { return prefs; }
    void changeSettings(const std::function<void(Settings&)>& edit) override
    {
        edit(prefs);
        ++saves;
    }

    Settings prefs;
    int saves = 0;
};

} // namespace quellora::testing
