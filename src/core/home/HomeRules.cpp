/*
 * Derives what the home screen shows, its moods, texts, week marks and sizes, from values passed
 * in. The functions keep no state, so the same arguments give the same answer, and the current
 * time always comes from the caller. For the week row, weekDates supplies the days, weekMarks
 * judges them against the wake history, and wokenDays counts the stars for the spoken text. The
 * companion's size starts from the window height and is then scaled by its stage.
 */
#include "core/home/HomeRules.h"

#include "core/companion/Duzav.h"
#include "core/design/HomeClock.h"
#include "core/util/CountedText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quellora::home {

namespace {

constexpr const char* dot = " \u00B7 ";

// Half-open, so neighbouring ranges meet without overlapping: 21.5 is night and no longer drowsy.
bool inRange(double hour, double from, double to)
{
    return hour >= from && hour < to;
}

} // namespace

bool isNight(double hour)
{
    // The range crosses midnight, so either side is enough; 23.0 passes the first test and 2.0 the
    // second.
    return hour >= 21.5 || hour < 5.0;
}

bool isDrowsy(double hour)
{
    return inRange(hour, 20.5, 21.5) || inRange(hour, 5.0, 6.0);
}

HomeMood companionMood(double hour, bool hovering)
{
    // Night is tested first, so hovering does not wake the companion.
    if (isNight(hour))
        return HomeMood::asleep;
    return hovering ? HomeMood::happy : HomeMood::natural;
}

bool isDayTone(double hour)
{
    return HomeClock::sky(hour).day > 0.5;
}

std::string alarmLine(const Alarm& alarm, std::size_t storedAlarms)
{
    std::vector<std::string> parts;
    if (!alarm.label.empty())
        parts.push_back(alarm.label);
    parts.push_back(alarm.repeatSummary());
    // The count includes this alarm: 3 stored alarms give "+2 more", a single one gives no part.
    if (storedAlarms > 1)
        parts.push_back("+" + std::to_string(storedAlarms - 1) + " more");
    std::string line;
    for (const auto& part : parts) {
        // The separator goes only between parts, so an alarm without a label starts with its
        // repeat summary.
        if (!line.empty())
            line += dot;
        line += part;
    }
    return line;
}

std::string alarmCounts(const std::vector<Alarm>& alarms)
{
    const auto active = std::count_if(alarms.begin(), alarms.end(), [](const Alarm& a) { return a.isEnabled; });
    return std::to_string(active) + " active" + dot + std::to_string(alarms.size()) + " total";
}

std::string deleteMessage(const Alarm& alarm, bool use24Hour)
{
    std::string message = alarm.formattedTime(use24Hour);
    if (!alarm.label.empty())
        message += dot + alarm.label;
    return message + " will be removed.";
}

std::string readinessTitle(const std::optional<std::string>& nextTime)
{
    return nextTime ? "Ready for " + *nextTime : "Ready";
}

std::string shortTime(TimePoint moment, bool use24Hour, const Calendar& calendar)
{
    const DateComponents parts = calendar.components(moment);
    char text[16];
    if (use24Hour) {
        std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
    } else {
        // Hours 0 and 12 both read 12: 0:05 is "12:05 AM", 12:05 is "12:05 PM" and 13:05 is "1:05
        // PM".
        const int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d %s", hour12, parts.minute, parts.hour < 12 ? "AM" : "PM");
    }
    return text;
}

PanelSize alarmPanelSize(double windowWidth, double windowHeight)
{
    // A window of 700 by 600 gives 636 by 410; a larger one stops at 660 by 430.
    return {std::min(windowWidth - 64.0, 660.0), std::min(windowHeight - 190.0, 430.0)};
}

double readinessPanelWidth(double windowWidth)
{
    return std::min(windowWidth - 64.0, 460.0);
}

double bottomBlock(bool idleGuardOn)
{
    return idleGuardOn ? 130.0 : 92.0;
}

double throwRoomHeight(double windowHeight, bool idleGuardOn)
{
    // The floor keeps some room in low windows: 300 high with the guard on leaves 170, which
    // becomes 200.
    return std::max(windowHeight - bottomBlock(idleGuardOn), 200.0);
}

std::vector<TimePoint> weekDates(TimePoint now, const Calendar& calendar)
{
    const TimePoint today = calendar.startOfDay(now);
    const int weekday = calendar.weekday(today);
    // The formula counts weekdays from Sunday as 1: Monday (2) steps back 0 days, Wednesday (4) 2
    // and Sunday (1) 6. If the calendar cannot step back, the row starts today.
    const TimePoint monday = calendar.addingDays(today, -((weekday + 5) % 7)).value_or(today);
    std::vector<TimePoint> week;
    for (int offset = 0; offset < 7; ++offset) {
        // A day the calendar cannot produce is left out, so callers should not count on seven
        // entries.
        if (const auto day = calendar.addingDays(monday, offset))
            week.push_back(*day);
    }
    return week;
}

std::vector<WeekDay> weekMarks(TimePoint now, const std::vector<TimePoint>& wakeHistory, const Calendar& calendar)
{
    std::vector<WeekDay> marks;
    for (const TimePoint day : weekDates(now, calendar)) {
        const bool woke = std::any_of(wakeHistory.begin(), wakeHistory.end(),
                                      [&](TimePoint wake) { return calendar.isSameDay(wake, day); });
        DayMark mark = DayMark::missed;
        // The order matters: a wake-up today earns the star at once. Today also needs its own
        // test, since its start is not after now and it would otherwise count as missed.
        if (woke)
            mark = DayMark::star;
        else if (calendar.isSameDay(day, now))
            mark = DayMark::today;
        else if (day > now)
            mark = DayMark::coming;
        marks.push_back({day, mark});
    }
    return marks;
}

int wokenDays(const std::vector<WeekDay>& week)
{
    return static_cast<int>(
        std::count_if(week.begin(), week.end(), [](const WeekDay& d) { return d.mark == DayMark::star; }));
}

std::string weekStarsAccessibility(int woken)
{
    if (woken == 0)
        return "This week: no mornings yet. Open your stats";
    return "This week: " + counted(woken, "morning", "mornings") + ". Open your stats";
}

std::string stageLine(int stage)
{
    // Stages count from 0, so stage 2 reads "Stage 3 of 8".
    return "Stage " + std::to_string(stage + 1) + " of 8";
}

StatusLine statusLine(const Garden& garden)
{
    // Wilting comes before the other cases, so a wilted garden shows neither streak nor progress.
    if (garden.isWilted())
        return {StatusLine::Kind::wilted, "Wake up tomorrow to bring it back.", {}};
    if (garden.totalWakeUps == 0)
        return {StatusLine::Kind::firstMorning, "It grows every morning you get up.", {}};
    StatusLine line{StatusLine::Kind::streak, std::to_string(garden.currentStreak) + "-day streak", {}};
    if (garden.growthPoints < Garden::stageThresholds.back()) {
        const auto left = garden.sunrisesToNextStage();
        line.progress = counted(left, "sunrise", "sunrises") + " to its next form";
    }
    return line;
}

long roundedTemperature(double celsius, bool fahrenheit)
{
    // Converting before rounding keeps the fraction: 21.4 °C is 70.52 °F and shows 71, while
    // rounding first would give 70.
    const double value = fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    return std::lround(value);
}

} // namespace quellora::home

namespace quellora::home {

// The key stays the same for as long as the last wake-up's day does, so repeated checks within one
// episode can be recognized.
std::optional<std::string> wiltEpisodeKey(const Garden& garden, const Calendar& calendar)
{
    if (!garden.isWilted())
        return std::nullopt;
    return garden.lastWakeDate ? Garden::dayKey(*garden.lastWakeDate, calendar) : std::string("never");
}

} // namespace quellora::home

namespace quellora::home {

double companionBase(double height)
{
    // A height of 660 gives 360 / 0.72 = 500, between the two limits.
    return std::clamp((height - 300.0) / 0.72, 380.0, 620.0);
}

CompanionSize companionSize(int stage, double height)
{
    // One row indexes both tables, so size and reach belong to the same form. At height 660, a
    // size of 1 and a reach of 1 would give a body of 250 and a canvas of about 526.
    const auto row = static_cast<std::size_t>(Duzav::row(stage));
    const double body = companionBase(height) * Duzav::forms()[row].size * 0.5;
    return {body, body * 2 * Duzav::reach[row] / 0.95};
}

} // namespace quellora::home
