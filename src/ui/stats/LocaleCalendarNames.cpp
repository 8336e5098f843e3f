/*
 * Builds the month name tables for the stats model as UTF-8, shifting QLocale's months 1 to 12 to
 * array indices 0 to 11.
 */
#include "ui/stats/LocaleCalendarNames.h"

namespace quellora::ui {

stats::CalendarNames calendarNames(const QLocale& locale)
{
    stats::CalendarNames names;
    for (int month = 1; month <= 12; ++month) {
        const auto index = static_cast<std::size_t>(month - 1);
        names.months[index] = locale.standaloneMonthName(month, QLocale::LongFormat).toStdString();
        names.shortMonths[index] = locale.standaloneMonthName(month, QLocale::ShortFormat).toStdString();
    }
    return names;
}

} // namespace quellora::ui
