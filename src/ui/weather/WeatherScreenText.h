#pragma once

#include "core/ports/Clock.h"
#include "core/time/Calendar.h"
#include "ui/weather/WeatherInfoQt.h"

#include <QString>

namespace quellora::ui {

// The time of day of `moment` as the user's clock shows it: "07:00" on the
// 24-hour clock, "7:00 AM" on the 12-hour clock.
QString clockTimeText(TimePoint moment, const Calendar& calendar, bool use24Hour);

// The alarm card's eyebrow: "Today", "Tomorrow" or the full weekday name of
// `alarm`, then its time ("Tomorrow 07:00").
QString alarmDayText(TimePoint alarm, TimePoint now, const Calendar& calendar, bool use24Hour);

// The label of an hour cell after the first: the hour on the user's clock,
// except at midnight, where the short name of the new day marks the turn.
QString stripHourLabel(const WeatherInfo::Hour& hour, TimePoint now, const Calendar& calendar, bool use24Hour);

// The locale's weekday name; `weekday` counts 1 Sunday ... 7 Saturday.
QString weekdayName(int weekday, bool abbreviated);

} // namespace quellora::ui
