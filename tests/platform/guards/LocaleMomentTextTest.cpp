#include "platform/guards/LocaleMomentText.h"

#include "support/Calendars.h"

#include <gtest/gtest.h>

namespace quellora::platform {
namespace {

// Newer locale data puts a narrow no-break space before "PM".
std::string plain(std::string text)
{
    for (std::size_t at; (at = text.find("\u202f")) != std::string::npos;)
        text.replace(at, 3, " ");
    return text;
}

// The date as the locale writes it; the time on the clock the user chose,
// whatever the locale's own habit.
TEST(LocaleMomentTextTest, AbbreviatedDateInTheLocalesOrderAndTheTimeOnTheUsersClock)
{
    const TimePoint start = testing::utc("2026-06-15T19:00:00Z");
    const QTimeZone utc = QTimeZone::utc();
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const QLocale& locale;
        bool use24Hour;
        const char* expected;
    };
    for (const Case& c : {Case{american, false, "Jun 15, 2026, 7:00 PM"}, Case{american, true, "Jun 15, 2026, 19:00"},
                          Case{german, true, "15. Juni 2026, 19:00"}, Case{german, false, "15. Juni 2026, 7:00 PM"}}) {
        EXPECT_EQ(plain(abbreviatedDateShortTime(start, c.use24Hour, c.locale, utc)), c.expected);
    }
    EXPECT_EQ(plain(abbreviatedDateShortTime(start, false, american, QTimeZone(QByteArrayLiteral("Europe/Berlin")))),
              "Jun 15, 2026, 9:00 PM");
}

} // namespace
} // namespace quellora::platform
