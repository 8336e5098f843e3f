/*
 * Works out when an alarm next rings, which missions it runs, and how it is written to and read
 * from JSON. nextFireDate() takes its times from the calendar and filters them by repeat days and
 * by the skipped occurrence. decode() reads a record into a temporary alarm, then brings the time
 * and the minute settings into range before handing it over, so the other methods can work on a
 * decoded alarm without checking those again. toJson() and decode() must use the same keys, and a
 * key that decode() requires has to be written every time.
 */
#include "core/model/Alarm.h"

#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"
#include "core/model/TimeOfDay.h"
#include "core/time/Calendar.h"
#include "core/util/Log.h"

#include <algorithm>

namespace quellora {

namespace {

// An occurrence this close to the skipped one is the skipped one.
constexpr Millis skipTolerance = Seconds(60);
// The day of the base occurrence and the eight after it: enough for any
// weekly pattern, including one whose next occurrence is skipped, when the
// search starts early enough in the week.
constexpr int repeatCandidates = 9;

bool isSkipped(TimePoint occurrence, const std::optional<TimePoint>& skipNextDate)
{
    if (!skipNextDate)
        return false;
    // The larger minus the smaller, so the mark matches on either side. For a skip at 07:00:00, an
    // occurrence at 07:00:59 is skipped and one at 07:01:00 is not.
    const auto distance = occurrence > *skipNextDate ? occurrence - *skipNextDate : *skipNextDate - occurrence;
    return distance < skipTolerance;
}

// A time no clock shows (24:00, 07:60) has no next occurrence and would never
// ring: it is brought to the nearest one, and said so once, when it is read.
void keepTimeOfDay(Alarm& alarm, std::string_view path)
{
    // Hour and minute are held separately, with no carry between them: 24:00 becomes 23:00 and
    // 07:60 becomes 07:59.
    const auto hour = Alarm::hourRange.clamp(alarm.hour);
    const auto minute = Alarm::minuteRange.clamp(alarm.minute);
    if (hour == alarm.hour && minute == alarm.minute)
        return;
    // Logged before the fields are overwritten, because the message quotes the values as they were
    // stored.
    log::failure("Reading an alarm's time", std::string(path) + " holds hour " + std::to_string(alarm.hour)
                                                + " and minute " + std::to_string(alarm.minute) + ", read as "
                                                + formatTimeOfDay(hour, minute, true));
    alarm.hour = hour;
    alarm.minute = minute;
}

void keepOfferedRanges(Alarm& alarm)
{
    Alarm::gentleWakeLeadMinutesRange.clampIn(alarm.gentleWakeLeadMinutes);
    Alarm::snoozeMinutesRange.clampIn(alarm.snoozeMinutes);
    // Must run before the clamp below, which would raise a stored 0 to 5 and turn the prayer
    // screen on. A stored 3 does become 5.
    if (alarm.prayerMinutes && *alarm.prayerMinutes < 1)
        alarm.prayerMinutes.reset();
    Alarm::prayerMinutesRange.clampIn(alarm.prayerMinutes);
}

} // namespace

std::optional<TimePoint> Alarm::nextFireDate(TimePoint after, const Calendar& calendar) const
{
    const auto base = calendar.nextTime(after, hour, minute);
    if (!base)
        return std::nullopt;
    if (repeatDays.empty()) {
        // A one-shot alarm has a single occurrence. When that is the skipped one the answer is
        // none, not the same time a day later.
        if (isSkipped(*base, skipNextDate))
            return std::nullopt;
        return base;
    }
    // For an alarm on Mondays only whose base is a Monday, i = 0 matches at once. If that Monday
    // is skipped, 1 to 6 fail the weekday test and i = 7 gives the Monday after.
    for (int i = 0; i < repeatCandidates; ++i) {
        // Each later candidate is the alarm's own time on its day: stepping
        // whole days from a base that a clock change moved (02:30 rang at
        // 03:00) would carry the moved time into the days after.
        const auto candidate = i == 0 ? base : calendar.timeOnDay(*base, i, hour, minute);
        if (!candidate)
            continue;
        const auto day = weekdayFromNumber(calendar.weekday(*candidate));
        if (!day || !repeatDays.count(*day))
            continue;
        // Keeps the promise of a moment strictly after `after`, whatever time the calendar gave
        // for the day. A caller that passes in the last result therefore moves forward.
        if (*candidate <= after)
            continue;
        if (isSkipped(*candidate, skipNextDate))
            continue;
        return candidate;
    }
    return std::nullopt;
}

bool Alarm::bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, bool forgetSetAtAhead)
{
    bool changed = false;
    if (scheduleSetAt && *scheduleSetAt > now) {
        // The explicit optional gives both arms of the conditional a common type, which nullopt
        // and a bare TimePoint lack.
        scheduleSetAt = forgetSetAtAhead ? std::nullopt : std::optional<TimePoint>(now);
        changed = true;
    }
    // Measured against dealtWithUpTo, not `now`: when that limit lies ahead of the clock, a mark
    // between the two stays as it is. A mark beyond the limit goes to `now`, not to the limit.
    if (lastTriggered && *lastTriggered > dealtWithUpTo) {
        lastTriggered = now;
        changed = true;
    }
    return changed;
}

std::vector<MissionType> Alarm::chosenMissions() const
{
    std::vector<MissionType> chosen;
    // Presence decides, not content: an empty `missions` list still overrides `mission`, and
    // missionList() then falls back to tap.
    if (missions) {
        std::copy_if(missions->begin(), missions->end(), std::back_inserter(chosen),
                     [](MissionType entry) { return entry != MissionType::tap; });
    } else if (mission != MissionType::tap) {
        chosen.push_back(mission);
    }
    return chosen;
}

std::vector<MissionType> Alarm::missionList() const
{
    auto list = chosenMissions();
    if (list.empty())
        list.push_back(MissionType::tap);
    return list;
}

std::string Alarm::formattedTime(bool use24Hour) const
{
    return formatTimeOfDay(hour, minute, use24Hour);
}

std::string Alarm::repeatSummary() const
{
    return summarizeDays(repeatDays, "Once");
}

nlohmann::json toJson(const Alarm& alarm)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = alarm.id.toString();
    object["hour"] = alarm.hour;
    object["minute"] = alarm.minute;
    object["label"] = alarm.label;
    object["isEnabled"] = alarm.isEnabled;
    object["repeatDays"] = toJson(alarm.repeatDays);
    object["sound"] = toJson(alarm.sound);
    object["volume"] = alarm.volume.value();
    object["extraLoud"] = alarm.extraLoud;
    object["gentleWake"] = alarm.gentleWake;
    object["gentleWakeLeadMinutes"] = alarm.gentleWakeLeadMinutes;
    object["mission"] = rawValue(alarm.mission);
    // Absent optionals leave their key out instead of writing null, so absent stays distinct from
    // a stored false or an empty list. `mission` is written even beside `missions`, because
    // decode() requires it.
    if (alarm.missions) {
        auto list = nlohmann::json::array();
        for (auto entry : *alarm.missions)
            list.push_back(rawValue(entry));
        object["missions"] = std::move(list);
    }
    object["missionDifficulty"] = alarm.missionDifficulty.value();
    if (alarm.awakeCheck)
        object["awakeCheck"] = *alarm.awakeCheck;
    if (alarm.hardcoreCheck)
        object["hardcoreCheck"] = *alarm.hardcoreCheck;
    if (alarm.prayerMinutes)
        object["prayerMinutes"] = *alarm.prayerMinutes;
    object["snoozeEnabled"] = alarm.snoozeEnabled;
    object["snoozeMinutes"] = alarm.snoozeMinutes;
    object["snoozeLimit"] = alarm.snoozeLimit;
    if (alarm.lastTriggered)
        object["lastTriggered"] = json::formatDate(*alarm.lastTriggered);
    if (alarm.skipNextDate)
        object["skipNextDate"] = json::formatDate(*alarm.skipNextDate);
    if (alarm.youtubeVideoID)
        object["youtubeVideoID"] = *alarm.youtubeVideoID;
    if (alarm.scheduleSetAt)
        object["scheduleSetAt"] = json::formatDate(*alarm.scheduleSetAt);
    return object;
}

Status decode(const nlohmann::json& value, Alarm& out, std::string_view path)
{
    // Everything is read into this local, so a record that fails halfway leaves `out` exactly as
    // the caller passed it.
    Alarm alarm;
    // Read as a number and held to its range on the way in.
    std::int64_t missionDifficulty = 0;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("id", alarm.id)
        .required("hour", alarm.hour)
        .required("minute", alarm.minute)
        .required("label", alarm.label)
        .required("isEnabled", alarm.isEnabled)
        .required("repeatDays", alarm.repeatDays)
        .required("sound", alarm.sound)
        .required("volume", alarm.volume)
        .required("extraLoud", alarm.extraLoud)
        .required("gentleWake", alarm.gentleWake)
        .required("gentleWakeLeadMinutes", alarm.gentleWakeLeadMinutes)
        .required("mission", alarm.mission)
        .optional("missions", alarm.missions)
        .required("missionDifficulty", missionDifficulty)
        .optional("awakeCheck", alarm.awakeCheck)
        .optional("hardcoreCheck", alarm.hardcoreCheck)
        .optional("prayerMinutes", alarm.prayerMinutes)
        .required("snoozeEnabled", alarm.snoozeEnabled)
        .required("snoozeMinutes", alarm.snoozeMinutes)
        .required("snoozeLimit", alarm.snoozeLimit)
        .optional("lastTriggered", alarm.lastTriggered)
        .optional("skipNextDate", alarm.skipNextDate)
        .optional("youtubeVideoID", alarm.youtubeVideoID)
        .optional("scheduleSetAt", alarm.scheduleSetAt);
    // The values are adjusted only once the whole record has been read, so a failed one logs
    // nothing about its time. An out-of-range hour or minute is corrected here and does not make
    // the status a failure.
    if (reader.ok()) {
        alarm.missionDifficulty = missionDifficulty;
        keepTimeOfDay(alarm, path);
        keepOfferedRanges(alarm);
        out = std::move(alarm);
    }
    return reader.status();
}

} // namespace quellora
