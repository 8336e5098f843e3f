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

TEST(LocaleMomentTextTest, AbbreviatedDateAndShortTimeInTheLocalesOrder)
{
    const TimePoint start = testing::utc("2026-06-15T19:00:00Z");
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(plain(abbreviatedDateShortTime(start, QLocale(QLocale::English, QLocale::UnitedStates), utc)),
              "Jun 15, 2026, 7:00 PM");
    EXPECT_EQ(abbreviatedDateShortTime(start, QLocale(QLocale::German, QLocale::Germany), utc),
              "15. Juni 2026, 19:00");
    EXPECT_EQ(plain(abbreviatedDateShortTime(start, QLocale(QLocale::English, QLocale::UnitedStates),
                                             QTimeZone(QByteArrayLiteral("Europe/Berlin")))),
              "Jun 15, 2026, 9:00 PM");
}

} // namespace
} // namespace quellora::platform
