#pragma once

#include "core/ports/Clock.h"
#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

class Calendar;

// Whether a day (given by its first moment) is one on which the user means to
// get up.
using WakeDayPredicate = std::function<bool(TimePoint dayStart)>;

// The record of the user's getting-up: the companion's growth, the streaks,
// the wake-ups, how wilted the companion is and the days excused in advance.
// Its rules take the calendar, the current moment and a wake-day predicate;
// they never read the clock.
struct Garden {
    std::int64_t growthPoints = 0;
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    std::int64_t totalWakeUps = 0;
    // The first recorded wake of the latest day with a wake.
    std::optional<TimePoint> lastWakeDate;
    std::int64_t wilt = 0; // 0 fresh ... 3
    // growthPoints right after the last recorded wake: the reference from
    // which missed days take stages away.
    std::optional<std::int64_t> growthAtLastWake;
    // Day keys excused in advance, oldest first, at most 90.
    std::optional<std::vector<std::string>> excusedDays;

    // The lowest growth of stages 0 to 7.
    static constexpr std::array<std::int64_t, 8> stageThresholds = {0, 30, 90, 200, 400, 750, 1200, 2000};
    static constexpr std::size_t maxExcusedDays = 90;
    // Missed days are counted over at most this many days after the last wake.
    static constexpr int maxCountedDays = 400;

    // 0 "Seed" to 7 "Legendary".
    int stage() const;
    std::string_view stageName() const;
    // Woken up at least once and lost the streak; a garden that never saw a
    // wake-up is not wilted.
    bool isWilted() const { return currentStreak == 0 && totalWakeUps > 0; }
    // 0-1 within the current stage; 1 at the last stage.
    double progressToNextStage() const;
    // Wake-ups of 15 points still needed for the next stage; 0 at the last one.
    std::int64_t sunrisesToNextStage() const;

    static int stageFor(std::int64_t growth);
    static std::string_view stageName(int stage);

    // Records a successful wake at `now`. Without a predicate every day is a
    // wake day.
    void recordWake(std::int64_t extraClicks, const Calendar& calendar, TimePoint now,
        const WakeDayPredicate& isWakeDay = {});
    // Applies the consequences of the wake days missed since the last wake:
    // the streak ends, the companion wilts and, from the third missed day on,
    // falls back by whole stages. Applying it again at the same moment changes
    // nothing further.
    void decayIfNeeded(const Calendar& calendar, TimePoint now, const WakeDayPredicate& isWakeDay);
    void excuse(TimePoint moment, const Calendar& calendar);
    void unexcuse(TimePoint moment, const Calendar& calendar);

    // "2025-03-09": the moment's local day.
    static std::string dayKey(TimePoint moment, const Calendar& calendar);

    bool operator==(const Garden&) const = default;

private:
    std::int64_t missedWakeDays(const Calendar& calendar, TimePoint now, const WakeDayPredicate& isWakeDay) const;
};

nlohmann::json toJson(const Garden& garden);
Status decode(const nlohmann::json& value, Garden& out, std::string_view path);

} // namespace quellora
