#pragma once

// The forecast record for Qt code: its `slots` rule shares a name with Qt's
// `slots` keyword macro, so the record is read, and that rule called, with
// the macro set aside.
#pragma push_macro("slots")
#undef slots
#include "core/weather/WeatherInfo.h"

namespace quellora::ui {

inline std::vector<WeatherInfo::Hour> forecastSlots(const WeatherInfo& weather, std::int64_t nowHour)
{
    return weather.slots(nowHour);
}

} // namespace quellora::ui
#pragma pop_macro("slots")
