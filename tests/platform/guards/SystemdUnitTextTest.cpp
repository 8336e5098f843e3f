#include "platform/guards/SystemdUnitText.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::platform;
using namespace std::chrono;

namespace {

TEST(SystemdUnitText, CalendarValuesAreLocalWeeklyOrDatedTimes)
{
    EXPECT_EQ(onCalendarValue({Weekday::monday, 7, 5}), "Mon *-*-* 07:05:00");
    EXPECT_EQ(onCalendarValue({Weekday::sunday, 0, 0}), "Sun *-*-* 00:00:00");
    EXPECT_EQ(onCalendarValue({2025y / March / 6, 23, 59}), "2025-03-06 23:59:00");
}

TEST(SystemdUnitText, ExecStartQuotesThePathBySystemdRules)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/usr/bin/dovrel", R"("/usr/bin/dovrel")"},
        {"/home/a b/dovrel", R"("/home/a b/dovrel")"},
        // Specifiers are expanded in the executable's word; variables are not.
        {"/home/50%/dovrel", R"("/home/50%%/dovrel")"},
        {"/home/$USER/dovrel", R"("/home/$USER/dovrel")"},
        {"/home/a;b/dovrel", R"("/home/a;b/dovrel")"},
        // systemd refuses these in an executable's path: env runs it instead.
        {"/home/a\"b/dovrel", R"(/usr/bin/env -- "/home/a\"b/dovrel")"},
        {"/home/a\\b/dovrel", R"(/usr/bin/env -- "/home/a\\b/dovrel")"},
        {"/home/o'hara/$x 5%/dovrel", R"(/usr/bin/env -- "/home/o'hara/$$x 5%%/dovrel")"},
        {"/home/a\nb/dovrel", R"(/usr/bin/env -- "/home/a\x0ab/dovrel")"},
        {"dovrel", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(execStartValue(path), expected) << path;
}

TEST(SystemdUnitText, TimerHasOneCalendarLinePerEntryToTheSecond)
{
    const auto text = timerUnitText({{Weekday::monday, 7, 30}, {2025y / March / 6, 6, 45}});
    EXPECT_NE(text.find("\nOnCalendar=Mon *-*-* 07:30:00\nOnCalendar=2025-03-06 06:45:00\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nAccuracySec=1s\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWantedBy=timers.target\n"), std::string::npos) << text;
}

TEST(SystemdUnitText, ServiceStartsAtTheGraphicalLogin)
{
    const auto text = serviceUnitText(R"("/usr/bin/dovrel")");
    EXPECT_NE(text.find("\nExecStart=\"/usr/bin/dovrel\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWantedBy=graphical-session.target\n"), std::string::npos) << text;
}

} // namespace
