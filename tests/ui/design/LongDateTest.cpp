/*
 * Checks that the names in a written date come from the locale, while the calendar passed in
 * decides which day a moment falls on.
 */
#include "ui/design/LongDate.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

namespace quellora::ui {
namespace {

using testing::local;

TEST(LongDate, TheLocaleNamesTheDayAndMonthOfTheCalendarsOwnDay)
{
    const Calendar berlin = testing::berlin();
    const QLocale english(QStringLiteral("en_US"));
    const QLocale german(QStringLiteral("de_DE"));
    const QLocale french(QStringLiteral("fr_FR"));
    // Weekday, comma, month, day number: German and French keep this order too and change just the
    // words, as "Mittwoch, Dezember 16" shows.
    EXPECT_EQ(longDateText(local(berlin, 2026, 12, 16, 7, 5), berlin, english), "Wednesday, December 16");
    EXPECT_EQ(longDateText(local(berlin, 2026, 12, 16, 7, 5), berlin, german), "Mittwoch, Dezember 16");
    EXPECT_EQ(longDateText(local(berlin, 2027, 1, 3, 0, 0), berlin, french), "dimanche, janvier 3");
    // Just after midnight in Berlin it is still the evening before in New York.
    EXPECT_EQ(longDateText(local(berlin, 2027, 1, 3, 0, 0), testing::newYork(), english), "Saturday, January 2");
}

} // namespace
} // namespace quellora::ui
