#pragma once

#include "core/model/Settings.h"

#include <functional>

namespace quellora {

// What the lid guard reads from and writes to the store: its switches.
class LidGuardStore {
public:
    virtual ~LidGuardStore() = default;

    virtual const Settings& settings() const = 0;
    // Edits the settings, then writes the state file.
    virtual void changeSettings(const std::function<void(Settings&)>& edit) = 0;
};

} // namespace quellora
