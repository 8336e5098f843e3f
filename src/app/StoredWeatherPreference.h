#pragma once

#include "core/ports/WeatherPreference.h"
#include "core/store/AppState.h"

namespace quellora::app {

// The weather shows while the stored settings say so.
class StoredWeatherPreference final : public WeatherPreference {
public:
    explicit StoredWeatherPreference(const AppState& state) : m_state(state) {}
    bool showWeather() const override { return m_state.settings().showWeather; }

private:
    const AppState& m_state;
};

} // namespace quellora::app
