#pragma once

#include "core/guards/IdleGuardStore.h"
#include "core/store/AppState.h"

namespace quellora {

// The Idle Guard's view of the application's store.
class AppStateIdleGuardStore final : public IdleGuardStore {
public:
    explicit AppStateIdleGuardStore(AppState& state) : m_state(state) {}

    const Settings& settings() const override { return m_state.settings(); }
    const std::vector<Alarm>& alarms() const override { return m_state.alarms(); }
    void saveIdleGuard(const IdleGuardConfig& config) override
    {
        // changeSettings writes the file once the change is complete.
        m_state.changeSettings([&config](Settings& settings) { settings.idleGuard = config; });
    }

private:
    AppState& m_state;
};

} // namespace quellora
