#pragma once

#include "core/guards/LidGuardStore.h"
#include "core/store/AppState.h"

namespace quellora {

// The lid guard's view of the application's store.
class AppStateLidGuardStore final : public LidGuardStore {
public:
    explicit AppStateLidGuardStore(AppState& state) : m_state(state) {}

    const Settings& settings() const override { return m_state.settings(); }
    void changeSettings(const std::function<void(Settings&)>& edit) override { m_state.changeSettings(edit); }

private:
    AppState& m_state;
};

} // namespace quellora
