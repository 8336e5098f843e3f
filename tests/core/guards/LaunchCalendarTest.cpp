/*
 * Checks how alarms become launch entries: calendarEntries gives weekly ones tied to a weekday,
 * and clockChangeEntries gives dated ones near a change of the clocks. Small helpers build the
 * alarms and expected entries, and most results are compared as whole lists, so order and the
 * absence of duplicates are tested too. The last test repeats the program's self-test conditions
 * on one weekly and one one-shot alarm.
 */
#include "core/guards/LaunchCalendar.h"

#include "core/guards/LaunchCalendarExamples.h"

#include "support/Alarms.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace quellora {

// How gtest shows an entry in a failure.
void PrintTo(const LaunchCalendarEntry& entry, std::ostream* out);

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the entry
// type and outside the unnamed namespace below.
void PrintTo(const LaunchCalendarEntry& entry, std::ostream* out)
{
    if (const auto* weekday = std::get_if<Weekday>(&entry.day)) {
        *out << shortLabel(*weekday);
    } else {
        // The day is either a weekday or a date. With a third alternative, std::get would throw
        // here.
        const auto date = std::get<std::chrono::year_month_day>(entry.day);
        *out << int(date.year()) << "-" << unsigned(date.month()) << "-" << unsigned(date.day());
    }
    *out << " " << entry.hour << ":" << entry.minute;
}

namespace {

using namespace std::chrono;
using testing::alarmAt;
using testing::utc;
using W = Weekday;
using Entries = std::vector<LaunchCalendarEntry>;

constexpr auto mon = W::monday;
constexpr auto tue = W::tuesday;
constexpr auto wed = W::wednesday;
constexpr auto sat = W::saturday;
constexpr auto sun = W::sunday;

// The two overloads let the type of the first argument choose between a weekly and a dated entry.
LaunchCalendarEntry on(Weekday day, int hour, int minute)
{
    return {day, hour, minute};
}

LaunchCalendarEntry on(year_month_day date, int hour, int minute)
{
    return {date, hour, minute};
}

// The alarm is taken by value, so the caller's copy keeps its settings. Leads of 0 and below are
// passed on unchanged, since the table below needs them.
Alarm gentle(Alarm alarm, std::int64_t leadMinutes)
{
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = leadMinutes;
    return alarm;
}

Alarm switchedOff(Alarm alarm)
{
    alarm.isEnabled = false;
    return alarm;
}

TEST(LaunchCalendar, RepeatingAlarmsGiveWeeklyEntriesForTheirOwnTimeGentleStartAndOvernightLead)
{
    struct Case {
        const char* name;
        std::vector<Alarm> alarms;
        std::optional<std::int64_t> lead;
        Entries expected;
    };
    // Entries come alarm by alarm: own times for each day, then gentle starts, then overnight
    // starts, with a repeated entry kept only at its first place. The two leads treat midnight
    // differently. A gentle start of 00:10 less 15 minutes would be 23:55 the evening before and
    // is dropped, while 07:00 less 12 hours moves to 19:00 on the day before, so Monday gives
    // Sunday and Sunday wraps to Saturday. Without a lead, or with a lead of 0, no overnight entry
    // is added.
    const Case cases[] = {
        {"no alarms", {}, 12, {}},
        {"switched off", {switchedOff(alarmAt(7, 30, {mon}))}, std::nullopt, {}},
        {"own time on each day", {alarmAt(7, 30, {mon, wed})}, std::nullopt, {on(mon, 7, 30), on(wed, 7, 30)}},
        {"gentle start on the same day",
         {gentle(alarmAt(7, 30, {mon, wed}), 20)},
         std::nullopt,
         {on(mon, 7, 30), on(wed, 7, 30), on(mon, 7, 10), on(wed, 7, 10)}},
        {"gentle lead of 0 repeats the own time", {gentle(alarmAt(7, 30, {mon}), 0)}, std::nullopt, {on(mon, 7, 30)}},
        {"gentle lead below 0 repeats the own time",
         {gentle(alarmAt(7, 30, {mon}), -4)},
         std::nullopt,
         {on(mon, 7, 30)}},
        {"gentle start on the evening before is left out",
         {gentle(alarmAt(0, 10, {mon}), 15)},
         std::nullopt,
         {on(mon, 0, 10)}},
        {"gentle start at midnight stays",
         {gentle(alarmAt(0, 10, {mon}), 10)},
         std::nullopt,
         {on(mon, 0, 10), on(mon, 0, 0)}},
        {"overnight lead on the day before",
         {alarmAt(7, 0, {mon, sun})},
         12,
         {on(mon, 7, 0), on(sun, 7, 0), on(sun, 19, 0), on(sat, 19, 0)}},
        {"overnight lead on the same day",
         {alarmAt(20, 0, {mon, sun})},
         12,
         {on(mon, 20, 0), on(sun, 20, 0), on(mon, 8, 0), on(sun, 8, 0)}},
        {"overnight lead to midnight", {alarmAt(12, 0, {tue})}, 12, {on(tue, 12, 0), on(tue, 0, 0)}},
        {"overnight lead from the own time, not the gentle start",
         {gentle(alarmAt(7, 30, {mon}), 20)},
         8,
         {on(mon, 7, 30), on(mon, 7, 10), on(sun, 23, 30)}},
        {"overnight lead of 0", {alarmAt(7, 0, {mon})}, 0, {on(mon, 7, 0)}},
        {"no overnight lead", {alarmAt(7, 0, {mon})}, std::nullopt, {on(mon, 7, 0)}},
        {"same time twice keeps the first",
         {alarmAt(7, 0, {tue}), alarmAt(6, 0, {mon}), alarmAt(7, 0, {tue, wed})},
         std::nullopt,
         {on(tue, 7, 0), on(mon, 6, 0), on(wed, 7, 0)}},
        {"an overnight start that equals another alarm's time",
         {alarmAt(19, 0, {sun}), alarmAt(7, 0, {mon})},
         12,
         {on(sun, 19, 0), on(sun, 7, 0), on(mon, 7, 0)}},
        {"a time no clock shows gives nothing", {alarmAt(24, 0, {mon}), alarmAt(7, 60, {mon})}, 12, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendarEntries(c.alarms, c.lead), c.expected) << c.name;
}

TEST(LaunchCalendar, TheNamedExamplesGiveTheirEntries)
{
    // Each example brings its own alarm, lead and expected entries, so one added to that list is
    // checked here without a new line.
    for (const auto* example : launchCalendarExamples::examples)
        EXPECT_EQ(calendarEntries({example->alarm()}, example->overnightLeadHours), example->entries) << example->name;
}

TEST(LaunchCalendar, OneShotAlarmsGiveNoEntriesNotEvenAcrossAClockChange)
{
    // An alarm built without days is a one-shot. The gentle start is set too, to show that it
    // gives no entry either.
    const auto oneShot = gentle(alarmAt(7, 30), 20);
    const auto now = utc("2025-03-29T12:00:00Z"); // the night Berlin moves to summer time
    EXPECT_EQ(calendarEntries({oneShot}, 12), Entries{});
    EXPECT_EQ(clockChangeEntries({oneShot}, 12, now, testing::berlin()), Entries{});
    // A one-shot at the same time as the weekly alarm neither adds nor removes anything. The
    // parentheses keep the commas between the braces from splitting the macro's arguments.
    EXPECT_EQ(calendarEntries({alarmAt(7, 0, {mon}), alarmAt(7, 0)}, 12), (Entries{on(mon, 7, 0), on(sun, 19, 0)}));
}

// Berlin moves to summer time on Sunday 30 March 2025 (02:00 -> 03:00) and
// back on Sunday 26 October 2025; the next spring change is a year later.
TEST(LaunchCalendar, ClockChangesAheadGetDatedEntriesWhereTheWeeklyOneWouldStartTheProgramLate)
{
    // The first alarm rings after the change and its overnight start lies before it; the second
    // falls into the hour that is skipped.
    const std::vector<Alarm> alarms = {gentle(alarmAt(7, 30, {sun}), 20), alarmAt(2, 30, {sun})};
    const auto now = utc("2025-03-20T12:00:00Z");
    const Entries weekly = {on(sun, 7, 30), on(sun, 7, 10), on(sat, 19, 30), on(sun, 2, 30), on(sat, 14, 30)};
    EXPECT_EQ(calendarEntries(alarms, 12), weekly);
    // Only starts that the weekly entry would make late get a date. The gentle start at 07:10 is
    // already in summer time, like its alarm, so its weekly entry is on time and is missing here.
    const Entries dated = {
        // 12 real hours before 07:30 summer time is 18:30 winter time; in
        // October the weekly 19:30 comes an hour early, which needs nothing.
        on(2025y / March / 29, 18, 30),
        // 02:30 does not exist that day: the alarm rings at 03:00, and 12 real
        // hours before that is 14:00.
        on(2025y / March / 30, 3, 0),
        on(2025y / March / 29, 14, 0),
    };
    EXPECT_EQ(clockChangeEntries(alarms, 12, now, testing::berlin()), dated);

    EXPECT_EQ(clockChangeEntries(alarms, 12, now, Calendar::utc()), Entries{}) << "no clock changes";
    EXPECT_EQ(clockChangeEntries({switchedOff(alarms[1])}, 12, now, testing::berlin()), Entries{}) << "switched off";
    // Without an overnight lead only the shifted ring itself is left, so 14:00 on the day before
    // is gone as well.
    EXPECT_EQ(clockChangeEntries({alarms[1], alarms[1]}, std::nullopt, now, testing::berlin()),
              Entries{on(2025y / March / 30, 3, 0)})
        << "one entry for the same start twice";
}

// The checks the program's self-test runs on the weekly alarm (07:00 Monday
// and Wednesday, gentle start 5 minutes early) and a one-shot alarm at 08:00.
TEST(LaunchCalendar, SelfTestChecksHold)
{
    const auto weekly = gentle(alarmAt(7, 0, {mon, wed}), 5);
    const auto oneShot = alarmAt(8, 0);
    const auto plain = calendarEntries({weekly}, std::nullopt);
    const auto overnight = calendarEntries({weekly}, 12);
    const auto oneShotOnly = calendarEntries({oneShot}, std::nullopt);

    const auto any = [](const Entries& entries, auto matches) {
        return std::any_of(entries.begin(), entries.end(), matches);
    };
    // The inner lambda is returned and runs after this call has ended, so it must copy hour and
    // minute; references would dangle.
    const auto at = [](int hour, int minute) {
        return [=](const LaunchCalendarEntry& e) { return e.hour == hour && e.minute == minute; };
    };
    // A dated entry holds no weekday and so never matches. Numbers count from Sunday as 0, which
    // the check for the prior weekday relies on.
    const auto onDay = [](int number) {
        return [=](const LaunchCalendarEntry& e) {
            const auto* day = std::get_if<Weekday>(&e.day);
            return day && launchWeekdayNumber(*day) == number;
        };
    };
    // Two days times 07:00 and 06:55 make 4 entries. The 12 hour lead adds 19:00 on Sunday and on
    // Tuesday, which makes 6.
    const std::pair<const char*, bool> checks[] = {
        {"calendar entries = 2 days \u00d7 2 times", plain.size() == 4},
        {"calendar has gentle 06:55", any(plain, at(6, 55))},
        {"calendar has fire 07:00", any(plain, at(7, 0))},
        {"monday maps to launchd weekday 1", any(plain, onDay(1))},
        {"wednesday maps to launchd weekday 3", any(plain, onDay(3))},
        {"overnight adds one launch per repeat day", overnight.size() == 6},
        {"overnight 12h before 07:00 is 19:00", any(overnight, at(19, 0))},
        {"overnight crossing midnight shifts to prior weekday",
         any(overnight, [&](const LaunchCalendarEntry& e) { return e.hour == 19 && onDay(0)(e); })},
        {"one-shot adds no calendar entries", oneShotOnly.empty()},
    };
    for (const auto& [description, holds] : checks)
        EXPECT_TRUE(holds) << description;
    // The checks above only look for single entries; this one also fixes the order and rules out
    // extra ones.
    EXPECT_EQ(overnight,
              (Entries{on(mon, 7, 0), on(wed, 7, 0), on(mon, 6, 55), on(wed, 6, 55), on(sun, 19, 0), on(tue, 19, 0)}));
}

} // namespace
} // namespace quellora
