/*
 * Decides when the Idle Guard watches and how soon it may ring again, and reads and writes its
 * settings. The watch test turns the moment and both window ends into minutes since midnight, then
 * picks which weekday the moment belongs to: its own, or the day before for the early hours of a
 * window that crosses midnight. The ring gap depends only on the last trigger time. Decoding
 * brings the threshold and ring limit into their offered ranges before handing the settings over.
 */
#include "core/model/IdleGuardConfig.h"

#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"
#include "core/model/TimeOfDay.h"
#include "core/time/Calendar.h"

#include <algorithm>
#include <chrono>

namespace quellora {

namespace {

// hour × 60 + minute, or absent when the stored values are too large to
// count in minutes (only an edited state file holds such values).
std::optional<std::int64_t> minutesOfDay(std::int64_t hour, std::int64_t minute)
{
    std::int64_t minutes = 0;
    if (__builtin_mul_overflow(hour, std::int64_t{60}, &minutes) || __builtin_add_overflow(minutes, minute, &minutes))
        return std::nullopt;
    return minutes;
}

void keepOfferedRanges(IdleGuardConfig& config)
{
    IdleGuardConfig::thresholdMinutesRange.clampIn(config.thresholdMinutes);
    IdleGuardConfig::ringLimitMinutesRange.clampIn(config.ringLimitMinutes);
}

} // namespace

bool IdleGuardConfig::containsWeekdayNumber(int number) const
{
    // A number that matches no weekday counts as a day not selected.
    const auto day = weekdayFromNumber(number);
    return day && days.count(*day) != 0;
}

bool IdleGuardConfig::isActive(TimePoint moment, const Calendar& calendar) const
{
    if (days.empty())
        return false;
    const auto parts = calendar.components(moment);
    const auto now = std::int64_t{parts.hour} * 60 + parts.minute;
    const auto start = minutesOfDay(startHour, startMinute);
    const auto end = minutesOfDay(endHour, endMinute);
    if (!start || !end)
        return false;
    // Must come before the overnight branch: with 09:00 to 09:00 on Mondays, that branch would
    // assign Monday 04:00 to Sunday and find it unwatched.
    if (*start == *end)
        return containsWeekdayNumber(parts.weekday);
    if (*start < *end) {
        if (now < *start || now >= *end)
            return false;
        return containsWeekdayNumber(parts.weekday);
    }
    // From here on the window crosses midnight, and this is its evening part, which belongs to the
    // current day.
    if (now >= *start)
        return containsWeekdayNumber(parts.weekday);
    // With 22:00 to 02:00 on Mondays, Tuesday 01:00 is minute 60, below 120, so Monday is looked
    // up and the guard watches. Monday 01:00 looks up Sunday and stays quiet.
    if (now < *end) {
        // The small hours belong to the window that began the evening before.
        const auto dayBefore = calendar.addingDays(moment, -1).value_or(moment);
        return containsWeekdayNumber(calendar.weekday(dayBefore));
    }
    return false;
}

bool IdleGuardConfig::canRearm(TimePoint now) const
{
    if (!lastTriggeredAt)
        return true;
    // Exactly 300 seconds after the last ring already counts as enough.
    return now - *lastTriggeredAt >= rearmDelay;
}

std::optional<double> IdleGuardConfig::cooldownSecondsLeft(TimePoint now) const
{
    if (!lastTriggeredAt)
        return std::nullopt;
    const auto since = std::chrono::duration<double>(now - *lastTriggeredAt).count();
    // A ring 120 seconds ago leaves 180; once the gap has passed, the maximum holds the result at
    // 0.
    return std::max(0.0, static_cast<double>(rearmDelay.count()) - since);
}

std::string IdleGuardConfig::daysSummary() const
{
    return summarizeDays(days, "No day selected");
}

std::string IdleGuardConfig::timeString(std::int64_t hour, std::int64_t minute, bool use24Hour)
{
    return formatTimeOfDay(hour, minute, use24Hour);
}

nlohmann::json toJson(const IdleGuardConfig& config)
{
    nlohmann::json object = nlohmann::json::object();
    object["isEnabled"] = config.isEnabled;
    object["thresholdMinutes"] = config.thresholdMinutes;
    object["startHour"] = config.startHour;
    object["startMinute"] = config.startMinute;
    object["endHour"] = config.endHour;
    object["endMinute"] = config.endMinute;
    object["days"] = toJson(config.days);
    if (config.alarmID)
        object["alarmID"] = config.alarmID->toString();
    object["keepAwakeWhileWatching"] = config.keepAwakeWhileWatching;
    if (config.ringLimitMinutes)
        object["ringLimitMinutes"] = *config.ringLimitMinutes;
    if (config.lastTriggeredAt)
        object["lastTriggeredAt"] = json::formatDate(*config.lastTriggeredAt);
    return object;
}

Status decode(const nlohmann::json& value, IdleGuardConfig& out, std::string_view path)
{
    IdleGuardConfig config;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("isEnabled", config.isEnabled)
        .required("thresholdMinutes", config.thresholdMinutes)
        .required("startHour", config.startHour)
        .required("startMinute", config.startMinute)
        .required("endHour", config.endHour)
        .required("endMinute", config.endMinute)
        .required("days", config.days)
        .optional("alarmID", config.alarmID)
        .required("keepAwakeWhileWatching", config.keepAwakeWhileWatching)
        .optional("ringLimitMinutes", config.ringLimitMinutes)
        .optional("lastTriggeredAt", config.lastTriggeredAt);
    if (reader.ok()) {
        // Runs on the local copy, so the caller never receives values from before the adjustment.
        keepOfferedRanges(config);
        out = std::move(config);
    }
    return reader.status();
}

} // namespace quellora
