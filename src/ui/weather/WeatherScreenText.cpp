/*
 * Turns moments and forecast hours into the short texts of the weather screen. No state is kept
 * here: the caller hands in the current moment, the calendar and the choice of clock, while
 * weekday names also follow the system locale.
 */
#include "ui/weather/WeatherScreenText.h"

#include "core/weather/HourLabel.h"

#include <QLocale>

#include <algorithm>

namespace quellora::ui {

QString clockTimeText(TimePoint moment, const Calendar& calendar, bool use24Hour)
{
    const DateComponents local = calendar.components(moment);
    if (use24Hour)
        return QStringLiteral("%1:%2")
            .arg(local.hour, 2, 10, QLatin1Char('0'))
            .arg(local.minute, 2, 10, QLatin1Char('0'));
    // Hours 0 and 12 both leave remainder 0 and show as 12: 00:05 reads "12:05 AM", 13:05 reads
    // "1:05 PM".
    const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(local.minute, 2, 10, QLatin1Char('0'))
        .arg(local.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString weekdayName(int weekday, bool abbreviated)
{
    // Qt counts Monday 1 ... Sunday 7.
    const int clamped = std::clamp(weekday, 1, 7);
    // Sunday, 1 here, becomes Qt's 7; the other days move down by one, so Monday goes from 2 to 1.
    return QLocale::system().dayName(clamped == 1 ? 7 : clamped - 1,
                                     abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString alarmDayText(TimePoint alarm, TimePoint now, const Calendar& calendar, bool use24Hour)
{
    QString day;
    // Empty when that day cannot be formed; the text then falls through to the weekday name.
    const auto tomorrow = calendar.addingDays(now, 1);
    if (calendar.isSameDay(alarm, now))
        day = QStringLiteral("Today");
    else if (tomorrow && calendar.isSameDay(alarm, *tomorrow))
        day = QStringLiteral("Tomorrow");
    else
        day = weekdayName(calendar.weekday(alarm), false);
    return day + QLatin1Char(' ') + clockTimeText(alarm, calendar, use24Hour);
}

QString stripHourLabel(const WeatherInfo::Hour& hour, TimePoint now, const Calendar& calendar, bool use24Hour)
{
    if (hour.hour != 0)
        return QString::fromStdString(hourLabel(hour.hour, use24Hour));
    // A date that cannot be formed falls back to today's name.
    const auto date = calendar.addingDays(now, hour.day).value_or(now);
    return weekdayName(calendar.weekday(date), true);
}

} // namespace quellora::ui
