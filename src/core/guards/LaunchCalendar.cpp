#include "core/guards/LaunchCalendar.h"

#include "core/time/Calendar.h"

#include <algorithm>

namespace quellora {

namespace {

using Day = std::variant<Weekday, std::chrono::year_month_day>;

constexpr std::int64_t minutesPerDay = 24 * 60;
// How far ahead clock changes are looked for: the program rewrites the units
// at every start, so a year is plenty.
constexpr auto clockChangeHorizon = std::chrono::days(366);

Day shifted(const Day& day, std::int64_t days)
{
    if (const auto* weekday = std::get_if<Weekday>(&day)) {
        const auto index = static_cast<std::int64_t>(*weekday);
        return allWeekdays[static_cast<std::size_t>(((index + days) % 7 + 7) % 7)];
    }
    const auto date = std::get<std::chrono::year_month_day>(day);
    return std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{days}};
}

std::chrono::year_month_day dateOf(const DateComponents& local)
{
    return std::chrono::year_month_day{std::chrono::year{local.year},
                                       std::chrono::month{static_cast<unsigned>(local.month)},
                                       std::chrono::day{static_cast<unsigned>(local.day)}};
}

// A start `minutesBefore` an occurrence, read on the wall clock: so many days
// before (or after, never) the occurrence's day, at a time of day.
struct WallClockStart {
    std::int64_t dayShift;
    int hour;
    int minute;
};

WallClockStart wallClockStart(std::int64_t minuteOfDay, std::int64_t minutesBefore)
{
    const auto t = minuteOfDay - minutesBefore;
    const auto dayShift = t >= 0 ? t / minutesPerDay : -((-t + minutesPerDay - 1) / minutesPerDay);
    const auto minute = t - dayShift * minutesPerDay;
    return {dayShift, static_cast<int>(minute / 60), static_cast<int>(minute % 60)};
}

// How long before each occurrence the program must be running: at the
// occurrence, at the gentle start, at the overnight start.
std::vector<std::int64_t> startsBefore(const Alarm& alarm, std::int64_t minuteOfDay,
                                       std::optional<std::int64_t> overnightLeadHours)
{
    std::vector<std::int64_t> starts{0};
    if (alarm.gentleWake) {
        const auto lead = std::max<std::int64_t>(0, alarm.gentleWakeLeadMinutes);
        // A gentle start on the evening before is left to the running program.
        if (minuteOfDay - lead >= 0)
            starts.push_back(lead);
    }
    if (overnightLeadHours && *overnightLeadHours >= 1)
        starts.push_back(*overnightLeadHours * 60);
    return starts;
}

void addWeeklyStarts(const WeekdaySet& days, std::int64_t minuteOfDay, const std::vector<std::int64_t>& starts,
                     std::vector<LaunchCalendarEntry>& out)
{
    for (const auto before : starts) {
        const auto start = wallClockStart(minuteOfDay, before);
        for (const auto day : days)
            out.push_back({shifted(day, start.dayShift), start.hour, start.minute});
    }
}

// A weekly entry reads the wall clock, the engine counts real time: where a
// clock change falls between a start and its occurrence (or the start's time
// does not exist that day), the weekly entry would start the program late or
// not at all. Such a start gets a dated entry of its own; one that the weekly
// entry makes early (the clocks went back) needs none.
void addClockChangeStarts(const Alarm& alarm, const std::vector<std::int64_t>& starts, TimePoint now,
                          const Calendar& calendar, std::vector<LaunchCalendarEntry>& out)
{
    const auto minuteOfDay = alarm.hour * 60 + alarm.minute;
    const auto end = now + clockChangeHorizon;
    for (auto occurrence = alarm.nextFireDate(now, calendar); occurrence && *occurrence <= end;
         occurrence = alarm.nextFireDate(*occurrence, calendar)) {
        const auto day = dateOf(calendar.components(*occurrence));
        for (const auto before : starts) {
            const auto start = wallClockStart(minuteOfDay, before);
            const auto date = std::get<std::chrono::year_month_day>(shifted(day, start.dayShift));
            const auto weekly = calendar.moment(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                                                static_cast<int>(unsigned(date.day())), start.hour, start.minute);
            const bool weeklyExists = weekly && calendar.components(*weekly).hour == start.hour
                                      && calendar.components(*weekly).minute == start.minute;
            const auto needed = *occurrence - std::chrono::minutes(before);
            if (weeklyExists && *weekly <= needed)
                continue;
            const auto local = calendar.components(needed);
            out.push_back({dateOf(local), local.hour, local.minute});
        }
    }
}

// How long before each occurrence the agent starts the program for `alarm`;
// nothing for an alarm that the agent leaves alone.
std::vector<std::int64_t> agentStartsBefore(const Alarm& alarm, std::optional<std::int64_t> overnightLeadHours)
{
    // A one-shot alarm is left to the running program, like a switched-off one.
    if (!alarm.isEnabled || alarm.repeatDays.empty())
        return {};
    // The engine never rings a time that no clock shows; neither does the agent.
    if (alarm.hour < 0 || alarm.hour > 23 || alarm.minute < 0 || alarm.minute > 59)
        return {};
    return startsBefore(alarm, alarm.hour * 60 + alarm.minute, overnightLeadHours);
}

std::vector<LaunchCalendarEntry> withoutRepeats(std::vector<LaunchCalendarEntry> entries)
{
    std::vector<LaunchCalendarEntry> unique;
    for (auto& entry : entries) {
        if (std::find(unique.begin(), unique.end(), entry) == unique.end())
            unique.push_back(std::move(entry));
    }
    return unique;
}

} // namespace

int launchWeekdayNumber(Weekday day)
{
    return weekdayNumber(day) - 1;
}

std::vector<LaunchCalendarEntry> calendarEntries(const std::vector<Alarm>& alarms,
                                                 std::optional<std::int64_t> overnightLeadHours)
{
    std::vector<LaunchCalendarEntry> entries;
    for (const auto& alarm : alarms)
        addWeeklyStarts(alarm.repeatDays, alarm.hour * 60 + alarm.minute, agentStartsBefore(alarm, overnightLeadHours),
                        entries);
    return withoutRepeats(std::move(entries));
}

std::vector<LaunchCalendarEntry> clockChangeEntries(const std::vector<Alarm>& alarms,
                                                    std::optional<std::int64_t> overnightLeadHours, TimePoint now,
                                                    const Calendar& calendar)
{
    std::vector<LaunchCalendarEntry> entries;
    for (const auto& alarm : alarms) {
        const auto starts = agentStartsBefore(alarm, overnightLeadHours);
        if (!starts.empty())
            addClockChangeStarts(alarm, starts, now, calendar, entries);
    }
    return withoutRepeats(std::move(entries));
}

} // namespace quellora
