#pragma once

#include "core/model/ValueRange.h"
#include "core/model/Weekday.h"
#include "core/ports/Clock.h"
#include "core/util/Result.h"
#include "core/util/Uuid.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace quellora {

class Calendar;

// The Idle Guard's settings: it rings a chosen alarm when nobody has touched
// the computer for `thresholdMinutes` inside a daily window on chosen days.
struct IdleGuardConfig {
    bool isEnabled = false;
    std::int64_t thresholdMinutes = 30; // below 1 counts as 1
    std::int64_t startHour = 9;
    std::int64_t startMinute = 0;
    // The end minute itself is outside the window.
    std::int64_t endHour = 18;
    std::int64_t endMinute = 0;
    // The weekdays on which a window starts.
    WeekdaySet days = workWeekdays();
    std::optional<Uuid> alarmID;
    bool keepAwakeWhileWatching = true;
    std::optional<std::int64_t> ringLimitMinutes; // absent: 5; below 1: never give up
    std::optional<TimePoint> lastTriggeredAt;

    static constexpr std::int64_t defaultRingLimitMinutes = 5;
    // What the Idle Guard's settings offer. A decoded record holds nothing
    // outside them, so the effective...() readers stay inside too.
    static constexpr ValueRange thresholdMinutesRange{5, 240};
    static constexpr ValueRange ringLimitMinutesRange{0, 10}; // 0: never give up
    // The guard rings at most once in this long.
    static constexpr Seconds rearmDelay{300};

    // Whether `moment` lies inside a watched window. A window whose end comes
    // before its start runs past midnight and belongs to the day it starts
    // on; equal start and end watch the whole day. `isEnabled` is not looked at.
    bool isActive(TimePoint moment, const Calendar& calendar) const;
    // True when the guard has not rung yet or rang at least 300 s before `now`.
    bool canRearm(TimePoint now) const;
    // Seconds until the guard may ring again, never below 0; absent when it
    // has not rung yet.
    std::optional<double> cooldownSecondsLeft(TimePoint now) const;
    // Whether this long without input is enough for the guard to ring.
    bool idleReachesThreshold(double idleSeconds) const
    {
        return idleSeconds >= static_cast<double>(effectiveThresholdMinutes() * 60);
    }
    // "No day selected", "Weekdays", "Weekends", "Every day" or the days' labels.
    std::string daysSummary() const;
    // The time of day as Alarm::formattedTime writes it.
    static std::string timeString(std::int64_t hour, std::int64_t minute, bool use24Hour);

    std::int64_t effectiveThresholdMinutes() const { return thresholdMinutes < 1 ? 1 : thresholdMinutes; }
    std::int64_t effectiveRingLimitMinutes() const { return ringLimitMinutes.value_or(defaultRingLimitMinutes); }

    bool operator==(const IdleGuardConfig&) const = default;

private:
    bool containsWeekdayNumber(int number) const;
};

nlohmann::json toJson(const IdleGuardConfig& config);
Status decode(const nlohmann::json& value, IdleGuardConfig& out, std::string_view path);

} // namespace quellora
