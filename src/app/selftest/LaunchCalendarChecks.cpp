/*
 * Checks the calendar entries that alarms are turned into for launchd. A weekly, an overnight and
 * a one-off example are each converted once, and the checks then look at the count, the exact
 * list, and single times or weekdays. A conversion that throws leaves no list, and the tests on it
 * then fail.
 */
#include "app/selftest/RuleCheckSteps.h"

#include "core/guards/LaunchCalendar.h"
#include "core/guards/LaunchCalendarExamples.h"

#include <algorithm>
#include <functional>

namespace quellora::app::selftest {

namespace {

using Entries = std::vector<LaunchCalendarEntry>;
using EntryTest = std::function<bool(const LaunchCalendarEntry&)>;

// False when the entries could not be made.
bool anyEntry(const std::optional<Entries>& entries, const EntryTest& test)
{
    return entries && std::any_of(entries->begin(), entries->end(), test);
}

bool countIs(const std::optional<Entries>& entries, std::size_t count)
{
    return entries && entries->size() == count;
}

EntryTest at(int hour, int minute)
{
    // Copies hour and minute, because the returned test is called after this function has ended.
    return [=](const LaunchCalendarEntry& entry) { return entry.hour == hour && entry.minute == minute; };
}

// A dated entry has no weekday, so it never matches one.
std::optional<int> launchWeekday(const LaunchCalendarEntry& entry)
{
    if (const auto* day = std::get_if<Weekday>(&entry.day))
        return launchWeekdayNumber(*day);
    return std::nullopt;
}

EntryTest onLaunchWeekday(int number)
{
    return [=](const LaunchCalendarEntry& entry) { return launchWeekday(entry) == number; };
}

std::optional<Entries> entriesOf(const launchCalendarExamples::Example& example)
{
    return attempt(
        [&]() -> std::optional<Entries> { return calendarEntries({example.alarm()}, example.overnightLeadHours); });
}

// Exactly the example's entries, in its order.
bool entriesAre(const std::optional<Entries>& entries, const launchCalendarExamples::Example& example)
{
    return entries && *entries == example.entries;
}

} // namespace

void launchCalendarChecks(const Check& check)
{
    namespace examples = launchCalendarExamples;
    const auto plain = entriesOf(examples::weekly);
    const auto overnight = entriesOf(examples::overnight);
    const auto once = entriesOf(examples::once);

    // Two days with 06:55 and 07:00 on each make four entries.
    check("calendar entries = 2 days × 2 times", countIs(plain, 4) && entriesAre(plain, examples::weekly));
    check("calendar has gentle 06:55", anyEntry(plain, at(6, 55)));
    check("calendar has fire 07:00", anyEntry(plain, at(7, 0)));
    check("monday maps to launchd weekday 1", anyEntry(plain, onLaunchWeekday(1)));
    check("wednesday maps to launchd weekday 3", anyEntry(plain, onLaunchWeekday(3)));
    // One early launch more on each of the two days brings four entries to six.
    check("overnight adds one launch per repeat day",
          countIs(overnight, 6) && entriesAre(overnight, examples::overnight));
    check("overnight 12h before 07:00 is 19:00", anyEntry(overnight, at(19, 0)));
    // Twelve hours before Monday 07:00 is Sunday 19:00, and Sunday is weekday 0 for launchd. Time
    // and weekday are tested on the same entry, since separate tests could be met by two different
    // ones.
    check("overnight crossing midnight shifts to prior weekday",
          anyEntry(overnight,
                   [](const LaunchCalendarEntry& entry) { return entry.hour == 19 && launchWeekday(entry) == 0; }));
    // Needs a list that exists and is empty; a failed conversion has no list and does not pass.
    check("one-shot adds no calendar entries", countIs(once, 0) && entriesAre(once, examples::once));
}

} // namespace quellora::app::selftest
