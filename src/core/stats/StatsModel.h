#pragma once

#include "core/ports/Clock.h"
#include "core/stats/CalendarNames.h"
#include "core/time/Calendar.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quellora::stats {

// The period the history card shows, in chip order.
enum class HistoryRange { weeks, month, year };

inline constexpr std::array<HistoryRange, 3> allHistoryRanges{HistoryRange::weeks, HistoryRange::month,
                                                              HistoryRange::year};

// "5 Weeks", "Month", "Year".
std::string_view chipTitle(HistoryRange range);

// One day of the weeks or month grid.
struct HistoryDay {
    TimePoint dayStart;
    int dayOfMonth = 1;
    bool woke = false;
    bool isToday = false;
    // After today: drawn as an empty cell, since it cannot carry a wake yet.
    bool isFuture = false;
};

struct MonthGrid {
    // Empty cells before the 1st so that columns run Monday to Sunday.
    int leadingBlanks = 0;
    std::vector<HistoryDay> days;
};

// One month row of the year view: whether each day of the month saw a wake.
struct YearRow {
    int month = 1;
    std::vector<bool> woke;
};

// How the user has been getting up, read from the wake history on local
// calendar days. Pure: the calendar and the current moment are given, so the
// same history gives the same figures in tests and on screen.
class StatsModel {
public:
    static constexpr std::size_t averagedDays = 60;
    static constexpr int weeksShown = 5;

    StatsModel(Calendar calendar, const std::vector<TimePoint>& wakeHistory, TimePoint now,
               CalendarNames names = CalendarNames::english());

    // The start of every local day that saw at least one wake.
    const std::set<TimePoint>& wokeDays() const { return m_wokeDays; }
    // The earliest wake of each day with wakes, oldest first.
    const std::vector<TimePoint>& firstWakes() const { return m_firstWakes; }

    // The mean minute of the day of the latest 60 first wakes, rounded down.
    std::optional<int> averageWakeMinute() const;
    // That mean as "07:05" or "7:05 AM"; absent with no wakes.
    std::optional<std::string> averageWakeTime(bool use24HourClock) const;
    static std::string formatMinuteOfDay(int minute, bool use24HourClock);
    // How many first wakes the average covers (at most 60).
    int averagedWakeCount() const;
    // What the average covers: "over your last 12 wake-ups", "over your last wake-up", or "no wake-ups yet".
    std::string averageCaption() const;

    // Midnight of the Monday four weeks before the current week's Monday.
    TimePoint weeksStart() const;
    // Days with a wake in the period of `range` around `anchor`.
    int rangeCount(HistoryRange range, TimePoint anchor) const;
    // The label of that count: "Last 5 weeks", "This month"/"This year" for
    // the current period, else the month ("March 2026") or year shown.
    std::string rangeLabel(HistoryRange range, TimePoint anchor) const;

    // 35 days from weeksStart, Monday first, ending with the current week.
    std::vector<HistoryDay> weeksGrid() const;
    MonthGrid monthGrid(TimePoint anchor) const;
    std::vector<YearRow> yearRows(TimePoint anchor) const;

    // "March 2026" and "2026", the titles of the month and year views, with
    // the month's name from the names given.
    std::string monthTitle(TimePoint anchor) const;
    std::string yearTitle(TimePoint anchor) const;
    // Forward stops at the current month or year.
    bool canStepForward(HistoryRange range, TimePoint anchor) const;
    // `anchor` moved by `steps` months or years, the day clamped to the
    // target month's length; `anchor` itself when that cannot be formed.
    TimePoint stepped(HistoryRange range, TimePoint anchor, int steps) const;

    // (weekday + 5) mod 7 of the month's first day: 0 for a month beginning
    // on a Monday, 6 for one beginning on a Sunday.
    int leadingBlanks(TimePoint anchor) const;
    // Midnight of every day of the month, in order.
    std::vector<TimePoint> daysIn(int year, int month) const;

    static int daysInMonth(int year, int month);
    // Of the names given; a month outside 1...12 is clamped into it.
    const std::string& monthName(int month) const;
    const std::string& monthAbbreviation(int month) const;
    // Column 0 Monday ... 6 Sunday, clamped.
    const std::string& weekdayLetter(int column) const;

    TimePoint today() const { return m_today; }
    const Calendar& calendar() const { return m_calendar; }

private:
    HistoryDay dayAt(TimePoint dayStart) const;
    bool isCurrentMonth(TimePoint anchor) const;
    bool isCurrentYear(TimePoint anchor) const;

    Calendar m_calendar;
    CalendarNames m_names;
    TimePoint m_now;
    TimePoint m_today;
    std::set<TimePoint> m_wokeDays;
    std::vector<TimePoint> m_firstWakes;
};

} // namespace quellora::stats
