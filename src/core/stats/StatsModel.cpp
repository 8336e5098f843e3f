/*
 * Turns a list of wake-up moments into what the history shows: an average wake time, counts,
 * titles and day grids. The constructor reduces the moments to a set of day starts and the
 * earliest wake of each day; the other methods are computed from those and from the now and today
 * fixed at construction. An anchor is any moment inside the month or year on show, and stepped()
 * moves it. Days are compared as exact start-of-day moments, so each one is passed through
 * startOfDay first.
 */
#include "core/stats/StatsModel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace quellora::stats {

namespace {

// Monday 0 ... Sunday 6 from the calendar's Sunday-first weekday number.
int daysSinceMonday(int weekday) { return (weekday + 5) % 7; }

// Out-of-range months are pulled to the nearest end, 0 to January and 13 to December, so the name
// lookups stay inside their arrays.
std::size_t monthIndex(int month) { return static_cast<std::size_t>(std::clamp(month, 1, 12) - 1); }

} // namespace

std::string_view chipTitle(HistoryRange range)
{
    switch (range) {
    case HistoryRange::weeks:
        return "5 Weeks";
    case HistoryRange::month:
        return "Month";
    case HistoryRange::year:
        return "Year";
    }
    return "";
}

StatsModel::StatsModel(Calendar calendar, const std::vector<TimePoint>& wakeHistory, TimePoint now,
                       CalendarNames names)
    : m_calendar(calendar), m_names(std::move(names)), m_now(now), m_today(calendar.startOfDay(now))
{
    // Keyed by day, so several wake-ups on one day count once, with the earliest kept whatever
    // order the history comes in.
    std::map<TimePoint, TimePoint> earliestByDay;
    for (const TimePoint wake : wakeHistory) {
        const TimePoint day = m_calendar.startOfDay(wake);
        m_wokeDays.insert(day);
        const auto [entry, inserted] = earliestByDay.try_emplace(day, wake);
        if (!inserted && wake < entry->second)
            entry->second = wake;
    }
    for (const auto& [day, wake] : earliestByDay)
        m_firstWakes.push_back(wake);
    // averageWakeMinute() takes the newest days from the end, so ascending order is required.
    std::sort(m_firstWakes.begin(), m_firstWakes.end());
}

std::optional<int> StatsModel::averageWakeMinute() const
{
    const std::size_t count = std::min(m_firstWakes.size(), averagedDays);
    // Without this an empty history would divide by zero below.
    if (count == 0)
        return std::nullopt;
    long long sum = 0;
    for (auto it = m_firstWakes.end() - static_cast<std::ptrdiff_t>(count); it != m_firstWakes.end(); ++it) {
        const DateComponents local = m_calendar.components(*it);
        // Averages local clock minutes, not moments: 6:30 and 7:15 are 390 and 435, whose mean of
        // 412.5 is cut to 412, or 6:52.
        sum += local.hour * 60 + local.minute;
    }
    return static_cast<int>(sum / static_cast<long long>(count));
}

std::optional<std::string> StatsModel::averageWakeTime(bool use24HourClock) const
{
    const auto minute = averageWakeMinute();
    if (!minute)
        return std::nullopt;
    return formatMinuteOfDay(*minute, use24HourClock);
}

std::string StatsModel::formatMinuteOfDay(int minute, bool use24HourClock)
{
    const int hour = minute / 60;
    const int minutes = minute % 60;
    char text[16];
    if (use24HourClock) {
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minutes);
    } else {
        // Hours 0 and 12 both show as 12: minute 0 is "12:00 AM", 720 is "12:00 PM" and 785 is
        // "1:05 PM".
        const int shownHour = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d %s", shownHour, minutes, minute < 720 ? "AM" : "PM");
    }
    return text;
}

int StatsModel::averagedWakeCount() const
{
    // Must use the same limit as averageWakeMinute(), or the caption would state a different
    // number of days than were averaged.
    return static_cast<int>(std::min(m_firstWakes.size(), averagedDays));
}

std::string StatsModel::averageCaption() const
{
    const int count = averagedWakeCount();
    if (count == 0)
        return "no wake-ups yet";
    if (count == 1)
        return "over your last wake-up";
    return "over your last " + std::to_string(count) + " wake-ups";
}

TimePoint StatsModel::weeksStart() const
{
    const int back = daysSinceMonday(m_calendar.weekday(m_today));
    // Goes back to this week's Monday and then over the earlier weeks. With weeksShown at 5, a
    // Wednesday goes back 2 + 28 = 30 days.
    const auto start = m_calendar.addingDays(m_today, -(back + 7 * (weeksShown - 1)));
    return start ? m_calendar.startOfDay(*start) : m_today;
}

int StatsModel::rangeCount(HistoryRange range, TimePoint anchor) const
{
    const DateComponents shown = m_calendar.components(anchor);
    const TimePoint start = weeksStart();
    return static_cast<int>(std::count_if(m_wokeDays.begin(), m_wokeDays.end(), [&](TimePoint day) {
        // The weeks range ignores the anchor, since it always ends with the current week.
        if (range == HistoryRange::weeks)
            return day >= start;
        const DateComponents local = m_calendar.components(day);
        if (local.year != shown.year)
            return false;
        // The year already matches here, so the year range accepts the day and the month range
        // still compares months.
        return range == HistoryRange::year || local.month == shown.month;
    }));
}

std::string StatsModel::rangeLabel(HistoryRange range, TimePoint anchor) const
{
    switch (range) {
    case HistoryRange::weeks:
        return "Last 5 weeks";
    case HistoryRange::month:
        return isCurrentMonth(anchor) ? "This month" : monthTitle(anchor);
    case HistoryRange::year:
        return isCurrentYear(anchor) ? "This year" : yearTitle(anchor);
    }
    return {};
}

// dayStart must be an exact start of day; any other moment of the day would miss both the set
// lookup and the test for today.
HistoryDay StatsModel::dayAt(TimePoint dayStart) const
{
    HistoryDay day;
    day.dayStart = dayStart;
    day.dayOfMonth = m_calendar.components(dayStart).day;
    day.woke = m_wokeDays.count(dayStart) > 0;
    day.isToday = dayStart == m_today;
    day.isFuture = dayStart > m_today;
    return day;
}

std::vector<HistoryDay> StatsModel::weeksGrid() const
{
    std::vector<HistoryDay> days;
    const TimePoint start = weeksStart();
    // Whole weeks are produced, so the days after today in the current week are included and
    // marked as future. On a Wednesday those are the last four.
    for (int offset = 0; offset < 7 * weeksShown; ++offset) {
        const auto moment = m_calendar.addingDays(start, offset);
        if (moment)
            days.push_back(dayAt(m_calendar.startOfDay(*moment)));
    }
    return days;
}

MonthGrid StatsModel::monthGrid(TimePoint anchor) const
{
    const DateComponents shown = m_calendar.components(anchor);
    MonthGrid grid;
    // Empty cells that push the 1st under its weekday: a month starting on a Thursday gets 3.
    grid.leadingBlanks = leadingBlanks(anchor);
    for (const TimePoint day : daysIn(shown.year, shown.month))
        grid.days.push_back(dayAt(day));
    return grid;
}

std::vector<YearRow> StatsModel::yearRows(TimePoint anchor) const
{
    const int year = m_calendar.components(anchor).year;
    std::vector<YearRow> rows;
    for (int month = 1; month <= 12; ++month) {
        YearRow row;
        row.month = month;
        // Rows differ in length, 28 to 31 entries, following the month.
        for (const TimePoint day : daysIn(year, month))
            row.woke.push_back(m_wokeDays.count(day) > 0);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string StatsModel::monthTitle(TimePoint anchor) const
{
    const DateComponents shown = m_calendar.components(anchor);
    return monthName(shown.month) + " " + std::to_string(shown.year);
}

std::string StatsModel::yearTitle(TimePoint anchor) const
{
    return std::to_string(m_calendar.components(anchor).year);
}

bool StatsModel::isCurrentMonth(TimePoint anchor) const
{
    const DateComponents shown = m_calendar.components(anchor);
    const DateComponents current = m_calendar.components(m_now);
    return shown.year == current.year && shown.month == current.month;
}

bool StatsModel::isCurrentYear(TimePoint anchor) const
{
    return m_calendar.components(anchor).year == m_calendar.components(m_now).year;
}

bool StatsModel::canStepForward(HistoryRange range, TimePoint anchor) const
{
    switch (range) {
    // The weeks range has no later page to show.
    case HistoryRange::weeks:
        return false;
    case HistoryRange::month:
        return !isCurrentMonth(anchor);
    case HistoryRange::year:
        return m_calendar.components(anchor).year < m_calendar.components(m_now).year;
    }
    return false;
}

TimePoint StatsModel::stepped(HistoryRange range, TimePoint anchor, int steps) const
{
    const DateComponents local = m_calendar.components(anchor);
    int year = local.year;
    int month = local.month;
    if (range == HistoryRange::month) {
        // Numbers months consecutively so that steps can cross years: January 2025 is 24300, one
        // step back is 24299, which gives year 2024 and month 12.
        const int index = year * 12 + (month - 1) + steps;
        // Integer division rounds toward zero, so negative indexes are shifted to round down: -1
        // gives year -1 and month 12 rather than month 0 of year 0.
        year = index >= 0 ? index / 12 : (index - 11) / 12;
        month = index - year * 12 + 1;
    } else if (range == HistoryRange::year) {
        year += steps;
    } else {
        return anchor;
    }
    // A shorter target month takes its last day, so January 31 steps to February 28 or 29. The day
    // is not restored when stepping on: the next step gives March 28 or 29.
    const int day = std::min(local.day, daysInMonth(year, month));
    return m_calendar.moment(year, month, day, local.hour, local.minute, local.second).value_or(anchor);
}

int StatsModel::leadingBlanks(TimePoint anchor) const
{
    const DateComponents shown = m_calendar.components(anchor);
    const auto first = m_calendar.moment(shown.year, shown.month, 1);
    // If the calendar can't form the 1st, the grid starts without blanks.
    return first ? daysSinceMonday(m_calendar.weekday(*first)) : 0;
}

std::vector<TimePoint> StatsModel::daysIn(int year, int month) const
{
    std::vector<TimePoint> days;
    const auto first = m_calendar.moment(year, month, 1);
    if (!first)
        return days;
    const int count = daysInMonth(year, month);
    for (int offset = 0; offset < count; ++offset) {
        // Days are added through the calendar rather than as 24-hour spans, since a day can be
        // longer or shorter when clocks change.
        const auto moment = m_calendar.addingDays(*first, offset);
        if (moment)
            days.push_back(m_calendar.startOfDay(*moment));
    }
    return days;
}

int StatsModel::daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Checked before monthIndex(), whose clamping would give month 13 December's 31 days.
    if (month < 1 || month > 12)
        return 0;
    // Century years are leap only when divisible by 400: 2000 has a February 29, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[monthIndex(month)];
}

const std::string& StatsModel::monthName(int month) const { return m_names.months[monthIndex(month)]; }

const std::string& StatsModel::monthAbbreviation(int month) const { return m_names.shortMonths[monthIndex(month)]; }

const std::string& StatsModel::weekdayLetter(int column) const
{
    // Static because a reference to an element is returned and must outlive the call.
    static const std::array<std::string, 7> letters{"M", "T", "W", "T", "F", "S", "S"};
    return letters[static_cast<std::size_t>(std::clamp(column, 0, 6))];
}

} // namespace quellora::stats
