#pragma once

#include "core/model/Alarm.h"
#include "core/model/IdleGuardConfig.h"
#include "core/model/Settings.h"

#include <vector>

namespace quellora {

// What the Idle Guard reads from and writes to the store.
class IdleGuardStore {
public:
    virtual ~IdleGuardStore() = default;

    virtual const Settings& settings() const = 0;
    virtual const std::vector<Alarm>& alarms() const = 0;
    // Stores `config` as the settings' Idle Guard configuration and writes the state file.
    virtual void saveIdleGuard(const IdleGuardConfig& config) = 0;
};

} // namespace quellora
