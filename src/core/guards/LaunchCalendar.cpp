#include "core/guards/LaunchCalendar.h"

#include "core/time/Calendar.h"

#include <algorithm>

namespace quellora {

namespace {

using Day = std::variant<Weekday, std::chrono::year_month_day>;

constexpr std::int64_t minutesPerDay = 24 * 60;

Day shifted(const Day& day, std::int64_t days)
{
    if (const auto* weekday = std::get_if<Weekday>(&day)) {
        const auto index = static_cast<std::int64_t>(*weekday);
        return allWeekdays[static_cast<std::size_t>(((index + days) % 7 + 7) % 7)];
    }
    const auto date = std::get<std::chrono::year_month_day>(day);
    return std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{days}};
}

// The entries of one alarm: `days` are the days on which it rings at
// `minuteOfDay`.
class AlarmEntries {
public:
    AlarmEntries(std::vector<Day> days, std::int64_t minuteOfDay, std::vector<LaunchCalendarEntry>& out)
        : m_days(std::move(days)), m_minuteOfDay(minuteOfDay), m_out(out)
    {
    }

    // An entry `offsetMinutes` after the alarm's own time on each of its days
    // (negative: before it; past midnight: on another day).
    void addAt(std::int64_t offsetMinutes)
    {
        const auto t = m_minuteOfDay + offsetMinutes;
        const auto dayShift = t >= 0 ? t / minutesPerDay : -((-t + minutesPerDay - 1) / minutesPerDay);
        const auto minute = t - dayShift * minutesPerDay;
        for (const auto& day : m_days)
            m_out.push_back({shifted(day, dayShift), static_cast<int>(minute / 60), static_cast<int>(minute % 60)});
    }

    std::int64_t minuteOfDay() const { return m_minuteOfDay; }

private:
    std::vector<Day> m_days;
    std::int64_t m_minuteOfDay;
    std::vector<LaunchCalendarEntry>& m_out;
};

void addEntries(const Alarm& alarm, std::optional<std::int64_t> overnightLeadHours, TimePoint now,
                const Calendar& calendar, std::vector<LaunchCalendarEntry>& out)
{
    // The engine never rings a time that no clock shows; neither does the agent.
    if (alarm.hour < 0 || alarm.hour > 23 || alarm.minute < 0 || alarm.minute > 59)
        return;
    std::vector<Day> days;
    std::int64_t minuteOfDay = alarm.hour * 60 + alarm.minute;
    if (alarm.repeatDays.empty()) {
        const auto next = alarm.nextFireDate(now, calendar);
        if (!next)
            return;
        // Where a clock change moves the ring, the entry follows the ring.
        const auto local = calendar.components(*next);
        days.push_back(std::chrono::year_month_day{std::chrono::year{local.year},
                                                   std::chrono::month{static_cast<unsigned>(local.month)},
                                                   std::chrono::day{static_cast<unsigned>(local.day)}});
        minuteOfDay = local.hour * 60 + local.minute;
    } else {
        days.assign(alarm.repeatDays.begin(), alarm.repeatDays.end());
    }

    AlarmEntries entries(std::move(days), minuteOfDay, out);
    entries.addAt(0);
    if (alarm.gentleWake) {
        const auto lead = std::max<std::int64_t>(0, alarm.gentleWakeLeadMinutes);
        // A gentle start on the evening before is left to the running program.
        if (entries.minuteOfDay() - lead >= 0)
            entries.addAt(-lead);
    }
    if (overnightLeadHours && *overnightLeadHours >= 1)
        entries.addAt(-*overnightLeadHours * 60);
}

} // namespace

std::vector<LaunchCalendarEntry> launchCalendarEntries(const std::vector<Alarm>& alarms,
                                                       std::optional<std::int64_t> overnightLeadHours, TimePoint now,
                                                       const Calendar& calendar)
{
    std::vector<LaunchCalendarEntry> all;
    for (const auto& alarm : alarms) {
        if (alarm.isEnabled)
            addEntries(alarm, overnightLeadHours, now, calendar, all);
    }
    std::vector<LaunchCalendarEntry> unique;
    for (auto& entry : all) {
        if (std::find(unique.begin(), unique.end(), entry) == unique.end())
            unique.push_back(std::move(entry));
    }
    return unique;
}

} // namespace quellora
