#pragma once

#include "core/model/Settings.h"
#include "core/time/Calendar.h"
#include "core/util/Signal.h"
#include "ui/design/SkyScreen.h"
#include "ui/weather/WeatherInfoQt.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quellora {
class HomeWeather;
class Router;
} // namespace quellora

namespace quellora::ui {

// The weather screen: the cached forecast's current conditions in large
// type, the weather at the next alarm with what to wear, the next 24 hours in
// 3-hour steps and the coming days; "Weather is off." without a forecast.
// Showing the screen asks the cache to refresh; the screen keeps no state of
// its own and is rebuilt whenever the forecast or the stored state changes.
class WeatherView : public SkyScreen {
    Q_OBJECT
public:
    struct Sources {
        HomeWeather& weather;
        std::function<Settings()> settings;
        // The next alarm after a moment, if any.
        std::function<std::optional<TimePoint>(TimePoint)> nextAlarm;
        // The store's change signal (settings, alarms); optional.
        Signal<>* stateChanged = nullptr;
        // The user's calendar unless a test says otherwise.
        std::function<Calendar()> calendar;
    };

    WeatherView(Router& router, const Clock& clock, Sources sources, QWidget* parent = nullptr);

    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Calendar currentCalendar() const;
    QWidget* buildNow(const WeatherInfo& info, const Settings& settings);
    QWidget* buildAlarmCard(const WeatherInfo& info, const Settings& settings, TimePoint now, const Calendar& calendar);
    QWidget* buildHoursCard(const WeatherInfo& info, const Settings& settings, TimePoint now, const Calendar& calendar);
    QWidget* buildWeekCard(const WeatherInfo& info, const Settings& settings);

    Sources m_sources;
    QVBoxLayout* m_column = nullptr;
    Connection m_weatherChanged;
    Connection m_stateChanged;
};

} // namespace quellora::ui
