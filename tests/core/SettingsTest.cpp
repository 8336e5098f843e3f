/*
 * Checks the stored settings and the idle guard configuration nested in them: their JSON form, the
 * defaults used for absent values, and the times at which the guard is active or may ring again.
 * Required keys must all be present and of the right type, while optional ones stay empty in the
 * struct and get their default only through the effective accessors. The guard tests combine a
 * time window, a set of weekdays and a calendar, whose zone decides both hour and day.
 */
#include "core/model/Settings.h"
#include "core/json/JsonReader.h"
#include "core/model/IdleGuardConfig.h"
#include "core/model/IdleGuardExamples.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::testing;
using quellora::json::Json;

namespace {

// Wraps decode, which fills an object passed by reference, so that a test gets either complete
// settings or the error, never a half-filled object.
Result<Settings> decodedSettings(const Json& value)
{
    Settings settings;
    auto status = decode(value, settings, "settings");
    if (!status)
        return Result<Settings>(status.error());
    return settings;
}

} // namespace

TEST(Settings, DefaultsWriteTheThirteenRequiredKeys)
{
    // Optional values that are unset write no key at all. A later read then still sees them as
    // absent, so the accessors go on supplying the defaults.
    const auto object = toJson(Settings());
    EXPECT_EQ(object, Json::parse(R"({"launchAtLogin": true, "use24HourClock": false, "showInDock": true,
        "enforceVolumeFloor": true, "volumeFloor": 0.6, "unmuteOnAlarm": true, "wakeMacFromSleep": true,
        "wakeLeadMinutes": 2, "keepAwakeWhileRinging": true, "sunriseEnabled": true, "showWeather": true,
        "useFahrenheit": false, "hasCompletedOnboarding": false})"));
    auto back = decodedSettings(object);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(*back, Settings());
    EXPECT_EQ(toJson(*back), object);
}

TEST(Settings, EveryRequiredKeyIsRequired)
{
    const auto valid = toJson(Settings());
    for (const auto& [key, value] : valid.items()) {
        // A fresh copy for each pass means that exactly one key is missing, so a failure can be
        // tied to it.
        auto object = valid;
        object.erase(key);
        EXPECT_FALSE(decodedSettings(object).ok()) << key;
    }
    for (const char* key : {"launchAtLogin", "wakeLeadMinutes"}) {
        auto object = valid;
        object[key] = "yes";
        EXPECT_FALSE(decodedSettings(object).ok()) << key;
    }
    auto fraction = valid;
    fraction["wakeLeadMinutes"] = 2.5;
    EXPECT_FALSE(decodedSettings(fraction).ok());
    auto badGuard = valid;
    // The guard as a whole is optional, but once present it must be complete: a broken one fails
    // the entire read instead of being treated as absent.
    badGuard["idleGuard"] = Json::parse(R"({"isEnabled": true})");
    EXPECT_FALSE(decodedSettings(badGuard).ok());
}

TEST(Settings, AbsentOptionalsStandForTheirDefaults)
{
    Settings settings;
    EXPECT_TRUE(settings.effectiveShowNextAlarmInMenuBar());
    EXPECT_TRUE(settings.effectiveSoundEffects());
    EXPECT_TRUE(settings.effectiveCompanionVoice());
    EXPECT_FALSE(settings.effectiveLidGuardEnabled());
    EXPECT_FALSE(settings.effectiveOvernightGuardEnabled());
    EXPECT_EQ(settings.effectiveAwakeLeadHours(), 12);
    EXPECT_EQ(settings.effectiveOvernightGuardLeadHours(), 12);
    EXPECT_EQ(settings.effectiveRingLimitMinutes(), 15);
    // The overnight guard has an effect only while the lid guard is on too. The stored choice
    // survives, so switching on the lid guard is enough to bring it into force.
    settings.overnightGuardEnabled = true;
    EXPECT_FALSE(settings.effectiveOvernightGuardEnabled());
    settings.lidGuardEnabled = true;
    EXPECT_TRUE(settings.effectiveOvernightGuardEnabled());
    settings.wakeLeadMinutes = -3;
    // A negative lead would put the wake-up after the alarm, so the accessor returns 0 while the
    // stored -3 stays as it is.
    EXPECT_EQ(settings.effectiveWakeLeadMinutes(), 0);

    EXPECT_EQ(settings.idleGuardConfig(), IdleGuardConfig());
    IdleGuardConfig stored;
    stored.thresholdMinutes = 45;
    settings.idleGuard = stored;
    EXPECT_EQ(settings.idleGuardConfig(), stored);
}

TEST(IdleGuardConfig, DefaultJsonAndOptionals)
{
    const auto object = toJson(IdleGuardConfig());
    // Days are written as numbers with Sunday as 1, so 2 to 6 is Monday to Friday. The identifier,
    // ring limit and last trigger time are optional and do not appear here.
    EXPECT_EQ(object, Json::parse(R"({"isEnabled": false, "thresholdMinutes": 30, "startHour": 9,
        "startMinute": 0, "endHour": 18, "endMinute": 0, "days": [2, 3, 4, 5, 6], "keepAwakeWhileWatching": true})"));
    IdleGuardConfig config;
    config.alarmID = Uuid::generate();
    // Zero is a set value, so it has to come back as 0 and not as absent.
    config.ringLimitMinutes = 0;
    config.lastTriggeredAt = utc("2025-06-02T10:00:00Z");
    IdleGuardConfig back;
    ASSERT_TRUE(decode(toJson(config), back, "idleGuard").ok());
    EXPECT_EQ(back, config);
    auto missing = object;
    missing.erase("keepAwakeWhileWatching");
    EXPECT_FALSE(decode(missing, back, "idleGuard").ok());
}

TEST(IdleGuardConfig, DaytimeWindow)
{
    const auto cal = berlin();
    const IdleGuardConfig config; // 09:00-18:00, Monday to Friday
    // 2025-06-02 is a Monday, 2025-06-07 a Saturday.
    EXPECT_FALSE(config.isActive(local(cal, 2025, 6, 2, 8, 59, 59), cal));
    EXPECT_TRUE(config.isActive(local(cal, 2025, 6, 2, 9, 0), cal));
    EXPECT_TRUE(config.isActive(local(cal, 2025, 6, 2, 17, 59, 59), cal));
    EXPECT_FALSE(config.isActive(local(cal, 2025, 6, 2, 18, 0), cal));
    EXPECT_FALSE(config.isActive(local(cal, 2025, 6, 7, 12, 0), cal));
    // The zone decides the hour: 08:30 UTC is 10:30 in Berlin, 04:30 in New York.
    const auto moment = utc("2025-06-02T08:30:00Z");
    EXPECT_TRUE(config.isActive(moment, cal));
    EXPECT_FALSE(config.isActive(moment, newYork()));
}

TEST(IdleGuardConfig, WindowPastMidnightBelongsToItsStartDay)
{
    const auto cal = newYork();
    IdleGuardConfig config;
    config.startHour = 22;
    config.endHour = 6;
    config.days = {Weekday::friday};
    // 2025-06-06 is a Friday.
    const std::pair<TimePoint, bool> cases[] = {
        {local(cal, 2025, 6, 6, 21, 59), false},
        {local(cal, 2025, 6, 6, 22, 0), true},
        {local(cal, 2025, 6, 6, 23, 30), true},
        {local(cal, 2025, 6, 7, 0, 0), true},
        {local(cal, 2025, 6, 7, 5, 59), true},
        {local(cal, 2025, 6, 7, 6, 0), false},
        {local(cal, 2025, 6, 7, 22, 30), false},
        {local(cal, 2025, 6, 6, 5, 0), false},
    };
    for (const auto& [moment, inside] : cases)
        EXPECT_EQ(config.isActive(moment, cal), inside) << json::formatDate(moment);
    // Now the window opened on Thursday at 22:00 covers Friday until 06:00, so 05:00 is inside.
    config.days.insert(Weekday::thursday);
    EXPECT_TRUE(config.isActive(local(cal, 2025, 6, 6, 5, 0), cal));
}

TEST(IdleGuardConfig, TheNamedWindowExamplesHoldInEveryZone)
{
    // The self-test walks them in whatever zone the machine is in.
    for (const Calendar& cal : {berlin(), newYork(), Calendar::utc(), zone("Pacific/Kiritimati")}) {
        // Kiritimati is at UTC+14, so there any local time before 14:00 falls on the previous UTC
        // day. A weekday taken from UTC instead of the calendar's zone would be wrong for it.
        for (const auto& example : idleGuardExamples::examples) {
            const auto guard = idleGuardExamples::guardWith(example.window);
            EXPECT_EQ(guard.isActive(local(cal, 2026, 1, example.day, example.hour, example.minute), cal),
                      example.watches)
                << example.name << " in " << cal.zoneName();
        }
    }
}

TEST(IdleGuardConfig, WholeDayNoDaysAndHugeValues)
{
    const auto cal = berlin();
    IdleGuardConfig config;
    // Equal start and end mean the whole day, not an empty window. Such a window follows the
    // calendar day: Monday 03:00 is before 07:00 but still counts as Monday, although Sunday is
    // not selected.
    config.startHour = config.endHour = 7;
    EXPECT_TRUE(config.isActive(local(cal, 2025, 6, 2, 3, 0), cal));
    EXPECT_TRUE(config.isActive(local(cal, 2025, 6, 2, 7, 0), cal));
    EXPECT_FALSE(config.isActive(local(cal, 2025, 6, 7, 12, 0), cal));
    config.days.clear();
    EXPECT_FALSE(config.isActive(local(cal, 2025, 6, 2, 12, 0), cal));
    IdleGuardConfig huge;
    // Turning this hour into minutes would overflow a signed 64-bit integer, which is undefined
    // behaviour in C++. Even so the call has to return, and with the answer inactive.
    huge.startHour = std::numeric_limits<std::int64_t>::max();
    EXPECT_FALSE(huge.isActive(local(cal, 2025, 6, 2, 12, 0), cal));
}

TEST(IdleGuardConfig, RearmAndTexts)
{
    IdleGuardConfig config;
    const auto rang = utc("2025-06-02T10:00:00Z");
    EXPECT_TRUE(config.canRearm(rang));
    config.lastTriggeredAt = rang;
    // The pause after a ring is 300 seconds and ends exactly on the limit. 299.5 seconds is still
    // too early, so the span must not be rounded to whole seconds.
    EXPECT_FALSE(config.canRearm(rang + Seconds(299)));
    EXPECT_FALSE(config.canRearm(rang + Millis(299500)));
    EXPECT_TRUE(config.canRearm(rang + Seconds(300)));
    EXPECT_TRUE(config.canRearm(rang + Seconds(301)));
    // A moment before the last ring, as after the clock was set back, does not allow another ring
    // either.
    EXPECT_FALSE(config.canRearm(rang - Seconds(1000)));
    for (const auto& example : idleGuardExamples::rearms)
        EXPECT_EQ(config.canRearm(rang + example.afterRing), example.rearms) << example.name;

    using W = Weekday;
    // Only the exact sets for weekend, working week and full week get a name. Other sets are
    // listed from Monday on, whatever the stored numbers, so Sunday with Monday reads "Mon Sun".
    const std::pair<WeekdaySet, const char*> summaries[] = {{{}, "No day selected"},
        {{W::saturday, W::sunday}, "Weekends"}, {{W::sunday, W::monday}, "Mon Sun"},
        {WeekdaySet(allWeekdays.begin(), allWeekdays.end()), "Every day"},
        {{W::monday, W::wednesday, W::friday}, "Mon Wed Fri"}, {{W::saturday}, "Sat"}, {workWeekdays(), "Weekdays"}};
    for (const auto& [days, text] : summaries) {
        config.days = days;
        EXPECT_EQ(config.daysSummary(), text);
    }
    // On the 12-hour clock hour 0 is written as 12 and 13 as 1, without a leading zero; the
    // 24-hour form pads the hour to two digits. Minutes are padded in both.
    EXPECT_EQ(IdleGuardConfig::timeString(0, 0, false), "12:00 AM");
    EXPECT_EQ(IdleGuardConfig::timeString(13, 5, false), "1:05 PM");
    EXPECT_EQ(IdleGuardConfig::timeString(9, 5, true), "09:05");
    EXPECT_EQ(IdleGuardConfig::timeString(0, 30, false), "12:30 AM");
}
