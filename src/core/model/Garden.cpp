/*
 * Keeps the rules by which wake-ups make a garden grow and missed days make it shrink, and stores
 * its record as JSON. Stages are never stored; they are worked out from the growth points each
 * time. A recorded wake updates streak, wilt and growth and leaves behind a reference growth, from
 * which decay later measures its losses. Both count the missed days from the last wake date with
 * the same helper, so that date must not move before the count is taken. Counters are added with
 * saturation, so extreme stored values do not overflow.
 */
#include "core/model/Garden.h"

#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"
#include "core/time/Calendar.h"
#include "core/util/Saturating.h"

#include <algorithm>
#include <cstdio>

namespace quellora {

namespace {

constexpr std::array<std::string_view, 8> stageNames = {"Seed",  "Spark",  "Halo",    "Orbit",
                                                        "Bloom", "Corona", "Ancient", "Legendary"};
constexpr int lastStage = 7;
constexpr std::int64_t pointsPerSunrise = 15;
constexpr std::int64_t maxWilt = 3;
constexpr std::int64_t streakBonusCap = 10;
constexpr std::int64_t pointsPerWake = 10;

} // namespace

int Garden::stageFor(std::int64_t growth)
{
    int stage = 0;
    // Starts at index 1 because stage 0 needs no growth, so negative growth also gives 0. The
    // thresholds ascend, so counting those reached gives the stage: 95 points pass 30 and 90,
    // which is stage 2.
    for (std::size_t i = 1; i < stageThresholds.size(); ++i)
        if (growth >= stageThresholds[i])
            ++stage;
    return stage;
}

std::string_view Garden::stageName(int stage)
{
    return stageNames[static_cast<std::size_t>(std::clamp(stage, 0, lastStage))];
}

int Garden::stage() const
{
    return stageFor(growthPoints);
}

std::string_view Garden::stageName() const
{
    return stageName(stage());
}

double Garden::progressToNextStage() const
{
    const int current = stage();
    // The last stage has no following threshold; returning here keeps the index current + 1 inside
    // the table.
    if (current >= lastStage)
        return 1.0;
    const auto low = stageThresholds[static_cast<std::size_t>(current)];
    const auto high = stageThresholds[static_cast<std::size_t>(current + 1)];
    const double progress = static_cast<double>(saturatingSub(growthPoints, low)) / static_cast<double>(high - low);
    return std::clamp(progress, 0.0, 1.0);
}

std::int64_t Garden::sunrisesToNextStage() const
{
    const int current = stage();
    if (current >= lastStage)
        return 0;
    const auto missing = saturatingSub(stageThresholds[static_cast<std::size_t>(current + 1)], growthPoints);
    // Rounds up, as a partly needed wake is still a whole wake: at 100 points the next threshold
    // is 200, and 100 / 15 leaves a remainder, giving 7.
    const auto sunrises = missing / pointsPerSunrise + (missing % pointsPerSunrise > 0 ? 1 : 0);
    return std::max<std::int64_t>(1, sunrises);
}

std::int64_t Garden::missedWakeDays(const Calendar& calendar, TimePoint now, const WakeDayPredicate& isWakeDay) const
{
    if (!lastWakeDate)
        return 0;
    const auto lastWakeDay = calendar.startOfDay(*lastWakeDate);
    const auto today = calendar.startOfDay(now);
    // Counting covers the days strictly between the last wake and today, since today can still see
    // a wake: a wake on Monday asked about on Thursday checks Tuesday and Wednesday. Should the
    // calendar give no next day, falling back to today ends the loop.
    auto day = calendar.addingDays(lastWakeDay, 1).value_or(today);
    std::int64_t missed = 0;
    for (int round = 0; day < today && round < maxCountedDays; ++round) {
        // Only the predicate exempts a day. The excused days are not read here, so a predicate has
        // to consider them itself.
        if (!isWakeDay || isWakeDay(day))
            ++missed;
        day = calendar.addingDays(day, 1).value_or(today);
    }
    return missed;
}

void Garden::recordWake(std::int64_t extraClicks, const Calendar& calendar, TimePoint now,
                        const WakeDayPredicate& isWakeDay)
{
    if (!lastWakeDate) {
        currentStreak = 1;
    } else {
        if (calendar.startOfDay(*lastWakeDate) >= calendar.startOfDay(now)) {
            // A second wake on the same day (or the clock was set back): only
            // the bonus counts.
            growthPoints = saturatingAdd(growthPoints, extraClicks);
            // The reference moves along with the bonus, so a later decay starts from the growth
            // including it.
            growthAtLastWake = growthPoints;
            return;
        }
        // Has to run before lastWakeDate is set to now, or no day would ever count as missed. Days
        // that are not wake days leave the streak unbroken.
        if (missedWakeDays(calendar, now, isWakeDay) == 0) {
            currentStreak = saturatingAdd(currentStreak, 1);
            wilt = std::max<std::int64_t>(0, saturatingSub(wilt, 1));
        } else {
            currentStreak = 1;
            wilt = std::min(maxWilt, saturatingAdd(wilt, 1));
        }
    }
    lastWakeDate = now;
    totalWakeUps = saturatingAdd(totalWakeUps, 1);
    longestStreak = std::max(longestStreak, currentStreak);
    // Uses the streak as just updated: a first wake brings 1 + 10 = 11 points plus the extra
    // clicks, and from a streak of 10 on the award stays at 20.
    growthPoints = saturatingAdd(saturatingAdd(growthPoints, extraClicks),
                                 std::min(currentStreak, streakBonusCap) + pointsPerWake);
    growthAtLastWake = growthPoints;
}

void Garden::decayIfNeeded(const Calendar& calendar, TimePoint now, const WakeDayPredicate& isWakeDay)
{
    if (!lastWakeDate)
        return;
    const auto missed = missedWakeDays(calendar, now, isWakeDay);
    if (missed == 0)
        return;
    currentStreak = 0;
    // Set from the count rather than added to, so repeated calls on the same day give the same
    // wilt.
    wilt = std::min(missed, maxWilt);
    if (missed < 3)
        return;
    // One stage for 3 or 4 missed days, two for 5 or 6, and so on.
    const auto drop = (missed - 1) / 2;
    // Records from before the reference existed take the growth as it stands
    // and keep it, so that a second decay at the same moment takes nothing more.
    if (!growthAtLastWake)
        growthAtLastWake = growthPoints;
    const auto reference = *growthAtLastWake;
    // Measured from the growth at the last wake, not the current growth, so repeated calls don't
    // stack. With a reference of 450 (stage 4) and 5 missed days, the target is stage 2 and growth
    // falls to 90. The lower bound of 0 keeps the index valid after long absences.
    const auto target = std::max<std::int64_t>(0, stageFor(reference) - drop);
    const auto floor = stageThresholds[static_cast<std::size_t>(target)];
    // Decay only ever lowers growth.
    if (floor < growthPoints)
        growthPoints = floor;
}

void Garden::excuse(TimePoint moment, const Calendar& calendar)
{
    const auto key = dayKey(moment, calendar);
    auto& days = excusedDays ? *excusedDays : excusedDays.emplace();
    if (std::find(days.begin(), days.end(), key) != days.end())
        return;
    days.push_back(key);
    // New keys go to the end, so trimming the front drops those added earliest.
    if (days.size() > maxExcusedDays)
        days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(maxExcusedDays));
}

void Garden::unexcuse(TimePoint moment, const Calendar& calendar)
{
    if (!excusedDays)
        return;
    const auto key = dayKey(moment, calendar);
    // Removing the last key leaves an empty list rather than an absent one, and it is still
    // written to JSON.
    std::erase(*excusedDays, key);
}

std::string Garden::dayKey(TimePoint moment, const Calendar& calendar)
{
    const auto parts = calendar.components(moment);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return buffer;
}

nlohmann::json toJson(const Garden& garden)
{
    nlohmann::json object = nlohmann::json::object();
    object["growthPoints"] = garden.growthPoints;
    object["currentStreak"] = garden.currentStreak;
    object["longestStreak"] = garden.longestStreak;
    object["totalWakeUps"] = garden.totalWakeUps;
    if (garden.lastWakeDate)
        object["lastWakeDate"] = json::formatDate(*garden.lastWakeDate);
    object["wilt"] = garden.wilt;
    if (garden.growthAtLastWake)
        object["growthAtLastWake"] = *garden.growthAtLastWake;
    if (garden.excusedDays)
        object["excusedDays"] = *garden.excusedDays;
    return object;
}

Status decode(const nlohmann::json& value, Garden& out, std::string_view path)
{
    // The caller's garden is replaced only when the whole record decodes.
    Garden garden;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("growthPoints", garden.growthPoints)
        .required("currentStreak", garden.currentStreak)
        .required("longestStreak", garden.longestStreak)
        .required("totalWakeUps", garden.totalWakeUps)
        .optional("lastWakeDate", garden.lastWakeDate)
        .required("wilt", garden.wilt)
        .optional("growthAtLastWake", garden.growthAtLastWake)
        .optional("excusedDays", garden.excusedDays);
    if (reader.ok())
        out = std::move(garden);
    return reader.status();
}

} // namespace quellora
