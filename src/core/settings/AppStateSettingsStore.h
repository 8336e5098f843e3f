/*
 * Forwards the settings screen's reads and edits to AppState, keeping no copy of its own, so both
 * work on the same data.
 */
#pragma once

#include "core/settings/SettingsPorts.h"
#include "core/store/AppState.h"

namespace quellora {

// The settings screen's view of the application's store.
class AppStateSettingsStore final : public SettingsStore {
public:
    explicit AppStateSettingsStore(AppState& state) : m_state(state) {}

    const Settings& settings() const override { return m_state.settings(); }
    const std::vector<Alarm>& alarms() const override { return m_state.alarms(); }
    void changeSettings(const std::function<void(Settings&)>& edit) override { m_state.changeSettings(edit); }

private:
    // Not owned; the state must outlive this object.
    AppState& m_state;
};

} // namespace quellora
