/*
 * Checks a single Alarm as a plain value: which moment it rings next, which missions it asks for,
 * the texts it shows and the JSON it is stored as. The ring tests pass both the starting moment
 * and the calendar into nextFireDate, so no result depends on the machine's clock or zone. The
 * JSON tests run toJson in one direction and the local helper around decode in the other, and
 * compare whole alarms or whole objects. Tables of cases are used where one rule has many edges,
 * such as clock changes and malformed input.
 */
#include "core/json/JsonReader.h"
#include "core/model/Alarm.h"
#include "support/Alarms.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::testing;
using quellora::json::Json;

namespace {

// decode fills an alarm passed by reference and reports through a status. Joining both into one
// Result lets a test check success and value together, and on failure a half-filled alarm is
// dropped and just the error comes back.
Result<Alarm> decoded(const Json& value)
{
    Alarm alarm;
    auto status = decode(value, alarm, "alarm");
    if (!status)
        return Result<Alarm>(status.error());
    return alarm;
}

} // namespace

// 2025-06-02 is a Monday, 2025-06-05 a Thursday.
TEST(AlarmNextFireDate, OneShotRingsAtTheNextTimeOfDay)
{
    const auto cal = berlin();
    const auto alarm = alarmAt(7, 0);
    // The search is strictly after the given moment: 06:59:59 finds 07:00 the same day, while
    // 07:00:00 itself moves on to 3 June. Without this an alarm that has just rung would find its
    // own ring again.
    EXPECT_EQ(alarm.nextFireDate(local(cal, 2025, 6, 2, 6, 59, 59), cal), local(cal, 2025, 6, 2, 7));
    EXPECT_EQ(alarm.nextFireDate(local(cal, 2025, 6, 2, 7), cal), local(cal, 2025, 6, 3, 7));
    // Neither the enabled flag nor the last trigger matter here.
    auto other = alarm;
    other.isEnabled = false;
    // This equals the expected result on purpose, so a search that passed over dates already rung
    // would fail here.
    other.lastTriggered = local(cal, 2025, 6, 2, 7);
    EXPECT_EQ(other.nextFireDate(local(cal, 2025, 6, 2, 6), cal), local(cal, 2025, 6, 2, 7));
}

TEST(AlarmNextFireDate, RepeatingFindsTheNextChosenDay)
{
    const auto cal = newYork();
    const auto monday = alarmAt(7, 0, {Weekday::monday});
    // At 08:00 this Monday's ring has passed, and with one chosen day the next is a full week on,
    // 9 June. The 06:00 case below shows that the starting day itself is still searched.
    EXPECT_EQ(monday.nextFireDate(local(cal, 2025, 6, 2, 8), cal), local(cal, 2025, 6, 9, 7));
    EXPECT_EQ(monday.nextFireDate(local(cal, 2025, 6, 2, 6), cal), local(cal, 2025, 6, 2, 7));
    const auto weekends = alarmAt(9, 30, weekendDays());
    EXPECT_EQ(weekends.nextFireDate(local(cal, 2025, 6, 2, 8), cal), local(cal, 2025, 6, 7, 9, 30));
}

TEST(AlarmNextFireDate, SkipPassesOverOneOccurrence)
{
    const auto cal = berlin();
    const auto after = local(cal, 2025, 6, 2, 6);
    auto daily = alarmAt(7, 0, std::set(allWeekdays.begin(), allWeekdays.end()));
    daily.skipNextDate = local(cal, 2025, 6, 2, 7);
    EXPECT_EQ(daily.nextFireDate(after, cal), local(cal, 2025, 6, 3, 7));
    // A skip date matches an occurrence less than 60 s away on either side. 07:00:59 is 59 s late
    // and 06:59:01 is 59 s early, and both still drop the 07:00 ring, so the stored date need not
    // be exact to the second.
    daily.skipNextDate = local(cal, 2025, 6, 2, 7, 0, 59);
    EXPECT_EQ(daily.nextFireDate(after, cal), local(cal, 2025, 6, 3, 7));
    daily.skipNextDate = local(cal, 2025, 6, 2, 6, 59, 1);
    EXPECT_EQ(daily.nextFireDate(after, cal), local(cal, 2025, 6, 3, 7));
    daily.skipNextDate = local(cal, 2025, 6, 2, 7, 1, 0); // exactly 60 s away rings
    EXPECT_EQ(daily.nextFireDate(after, cal), local(cal, 2025, 6, 2, 7));

    // Only nine days are searched: a skipped weekly occurrence found from a
    // Thursday leaves nothing, found from a Sunday evening the next week's.
    auto monday = alarmAt(7, 0, {Weekday::monday});
    // 9 June is the skipped Monday, so 16 June is the next candidate. That is eleven days from
    // Thursday the 5th, beyond the search, but eight days from Sunday the 8th, within it.
    monday.skipNextDate = local(cal, 2025, 6, 9, 7);
    EXPECT_FALSE(monday.nextFireDate(local(cal, 2025, 6, 5, 12), cal).has_value());
    EXPECT_EQ(monday.nextFireDate(local(cal, 2025, 6, 8, 20), cal), local(cal, 2025, 6, 16, 7));

    // A skipped one-shot alarm is not moved to the next day...
    auto once = alarmAt(7, 0);
    once.skipNextDate = local(cal, 2025, 6, 2, 7);
    EXPECT_FALSE(once.nextFireDate(after, cal).has_value());
    // ...until the skipped moment has passed.
    EXPECT_EQ(once.nextFireDate(local(cal, 2025, 6, 2, 7), cal), local(cal, 2025, 6, 3, 7));
}

TEST(AlarmNextFireDate, DaylightSavingChanges)
{
    // Both moments are UTC instants while hour and minute are wall-clock time in the zone, so the
    // offset in force shows in the result: 07:00 in Berlin is 05:00Z in summer and 06:00Z in
    // winter. An empty day set is a one-shot alarm.
    struct Case {
        const char* zone;
        int hour;
        int minute;
        WeekdaySet days;
        const char* after;
        const char* expected;
    };
    const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());
    // On 30 March Berlin's clock jumps from 02:00 to 03:00 at 01:00Z, so 02:30 does not exist and
    // the ring falls at 01:00Z. On 26 October 02:30 occurs at 00:30Z and again at 01:30Z. A search
    // starting from 00:30Z must pass over the second one and give 27 October, where 02:30 is
    // 01:30Z.
    const Case cases[] = {
        // 07:00 keeps its wall-clock time across both changes.
        {"Europe/Berlin", 7, 0, everyDay, "2025-03-29T12:00:00Z", "2025-03-30T05:00:00Z"},
        {"Europe/Berlin", 7, 0, everyDay, "2025-03-30T05:00:00Z", "2025-03-31T05:00:00Z"},
        {"Europe/Berlin", 7, 0, {Weekday::sunday}, "2025-10-20T12:00:00Z", "2025-10-26T06:00:00Z"},
        {"America/New_York", 7, 0, {Weekday::monday}, "2025-03-07T12:00:00Z", "2025-03-10T11:00:00Z"},
        // A skipped time rings at the end of the jump.
        {"Europe/Berlin", 2, 30, {}, "2025-03-29T22:00:00Z", "2025-03-30T01:00:00Z"},
        {"America/New_York", 2, 30, {Weekday::sunday}, "2025-03-08T12:00:00Z", "2025-03-09T07:00:00Z"},
        {"Europe/Berlin", 2, 30, {Weekday::sunday}, "2025-03-27T12:00:00Z", "2025-03-30T01:00:00Z"},
        // The days after a skipped time ring at the alarm's own time again,
        // not at the time the jump moved it to.
        {"Europe/Berlin", 2, 30, {Weekday::monday}, "2025-03-29T12:00:00Z", "2025-03-31T00:30:00Z"},
        {"America/New_York", 2, 30, {Weekday::monday}, "2025-03-08T12:00:00Z", "2025-03-10T06:30:00Z"},
        // A repeated time rings once, at its first occurrence.
        {"Europe/Berlin", 2, 30, everyDay, "2025-10-25T22:00:00Z", "2025-10-26T00:30:00Z"},
        {"Europe/Berlin", 2, 30, everyDay, "2025-10-26T00:30:00Z", "2025-10-27T01:30:00Z"},
        {"America/New_York", 1, 30, {}, "2025-11-02T05:30:00Z", "2025-11-03T06:30:00Z"},
    };
    for (const auto& c : cases) {
        // The rows share one expectation, so the trace is what tells which zone and moment failed.
        SCOPED_TRACE(std::string(c.zone) + " after " + c.after);
        const auto alarm = alarmAt(c.hour, c.minute, c.days);
        EXPECT_EQ(alarm.nextFireDate(utc(c.after), zone(c.zone)), utc(c.expected));
    }
}

TEST(Alarm, MissionRules)
{
    Alarm alarm;
    // chosenMissions tells what was picked and may be empty, while missionList is what has to be
    // done and falls back to a single tap.
    EXPECT_TRUE(alarm.chosenMissions().empty());
    EXPECT_EQ(alarm.missionList(), std::vector{MissionType::tap});
    // The single mission field counts as the choice as long as the missions list has not been set.
    alarm.mission = MissionType::math;
    EXPECT_EQ(alarm.chosenMissions(), std::vector{MissionType::math});
    EXPECT_EQ(alarm.missionList(), std::vector{MissionType::math});
    // A list that is set takes precedence even when empty: mission still says math here, yet
    // nothing counts as chosen and the tap fallback returns.
    alarm.missions = std::vector<MissionType>{};
    EXPECT_TRUE(alarm.chosenMissions().empty());
    EXPECT_EQ(alarm.missionList(), std::vector{MissionType::tap});
    // Tap is dropped as soon as another mission is present, but repeats of the others stay in
    // order, so four entries become math twice.
    alarm.missions = {MissionType::tap, MissionType::math, MissionType::tap, MissionType::math};
    EXPECT_EQ(alarm.missionList(), (std::vector{MissionType::math, MissionType::math}));
}

TEST(Alarm, Texts)
{
    // The edges of the 12-hour form are hour 0 and hour 12, which both show as 12, with AM and PM.
    // The 24-hour form pads the hour to two digits, the 12-hour form does not, and both pad the
    // minute.
    const struct {
        int hour, minute;
        const char* h24;
        const char* h12;
    } times[] = {{0, 5, "00:05", "12:05 AM"}, {12, 0, "12:00", "12:00 PM"}, {13, 7, "13:07", "1:07 PM"},
        {7, 5, "07:05", "7:05 AM"}, {23, 59, "23:59", "11:59 PM"}, {12, 30, "12:30", "12:30 PM"}};
    for (const auto& t : times) {
        EXPECT_EQ(alarmAt(t.hour, t.minute).formattedTime(true), t.h24);
        EXPECT_EQ(alarmAt(t.hour, t.minute).formattedTime(false), t.h12);
    }
    using W = Weekday;
    // A set gets a name when it matches exactly. Friday to Sunday contains the weekend but is
    // spelled out, and so is a working week with Saturday added. Spelled days run from Monday, so
    // Sunday comes last however the set was built.
    const std::pair<WeekdaySet, const char*> summaries[] = {
        {{}, "Once"},
        {workWeekdays(), "Weekdays"},
        {{W::saturday, W::sunday}, "Weekends"},
        {WeekdaySet(allWeekdays.begin(), allWeekdays.end()), "Every day"},
        {{W::monday, W::tuesday, W::wednesday, W::thursday, W::friday, W::saturday}, "Mon Tue Wed Thu Fri Sat"},
        {{W::friday, W::saturday, W::sunday}, "Fri Sat Sun"},
        {{W::sunday, W::monday}, "Mon Sun"},
    };
    for (const auto& [days, text] : summaries)
        EXPECT_EQ(alarmAt(7, 0, days).repeatSummary(), text);
}

TEST(AlarmJson, DefaultAlarmWritesTheSixteenRequiredKeys)
{
    const Alarm alarm;
    const auto object = toJson(alarm);
    auto expected = Json::parse(R"({
        "hour": 7, "minute": 0, "label": "", "isEnabled": true, "repeatDays": [],
        "sound": {"kind": "synth", "tone": "radar"}, "volume": 0.85, "extraLoud": false,
        "gentleWake": false, "gentleWakeLeadMinutes": 5, "mission": "tap", "missionDifficulty": 2,
        "snoozeEnabled": true, "snoozeMinutes": 5, "snoozeLimit": 3})");
    // The literal holds the fifteen fixed keys, and the sixteenth is taken from the alarm under
    // test. Comparing whole objects ignores key order but would catch an optional field written as
    // null.
    expected["id"] = alarm.id.toString();
    EXPECT_EQ(object, expected);
    EXPECT_EQ(object.size(), 16u);
    // Those sixteen keys alone decode, every optional field absent.
    auto back = decoded(object);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(*back, alarm);
}

TEST(AlarmJson, EveryFieldRoundTrips)
{
    const auto cal = berlin();
    Alarm alarm = alarmAt(6, 45, {Weekday::monday, Weekday::sunday});
    alarm.label = "Gym \"early\" ☀";
    alarm.sound.kind = AlarmSound::Kind::custom;
    alarm.sound.customDisplayName = "Birds";
    alarm.sound.managedFilename = "A.m4a";
    // Bytes 0 and 255 show that the bookmark survives as binary data and is not cut at a zero or
    // read as text.
    alarm.sound.customBookmark = ByteArray{0, 1, 2, 255};
    alarm.volume = 0.3;
    alarm.missions = {MissionType::math, MissionType::aim};
    alarm.awakeCheck = true;
    alarm.hardcoreCheck = false;
    alarm.prayerMinutes = 10;
    alarm.lastTriggered = local(cal, 2025, 6, 2, 7);
    alarm.skipNextDate = local(cal, 2025, 6, 9, 6, 45);
    alarm.youtubeVideoID = "dQw4w9WgXcQ";
    alarm.scheduleSetAt = local(cal, 2025, 6, 1, 21, 30);
    // Going through dumped text, not just the object in memory, also tests the escaped quotes and
    // the non-ASCII character in the label, and the printed form of 0.3, which has no exact binary
    // value.
    auto back = decoded(Json::parse(toJson(alarm).dump()));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(*back, alarm);
}

TEST(AlarmJson, StrictDecoding)
{
    const auto valid = toJson(Alarm());
    // This helper and the next change one key in a fresh copy of a valid object, so a refusal can
    // be traced to that key alone.
    auto with = [&](const char* key, Json value) {
        auto object = valid;
        object[key] = std::move(value);
        return object;
    };
    auto without = [&](const char* key) {
        auto object = valid;
        object.erase(key);
        return object;
    };
    // Day 2 is Monday and 4 is Wednesday. The repeated 2 is harmless because the days end up in a
    // set, whereas 0 and 8 below lie outside the range and fail.
    auto repeat = decoded(with("repeatDays", Json::parse("[2, 2, 4]")));
    ASSERT_TRUE(repeat.ok());
    EXPECT_EQ(repeat->repeatDays, (WeekdaySet{Weekday::monday, Weekday::wednesday}));
    EXPECT_TRUE(decoded(with("id", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f")).ok());
    // Null counts as absent for an optional key, but the same null in the required snoozeLimit is
    // refused below.
    EXPECT_TRUE(decoded(with("missions", nullptr)).ok());
    EXPECT_TRUE(decoded(with("someFutureKey", 1)).ok());

    // Nothing is coerced: 7.5 or a quoted 7 is no hour, 1 is no boolean and true is no volume.
    // Enum names are case-sensitive, one unknown mission fails the whole alarm, and a date needs a
    // zone and may not carry fractions of a second.
    const Json bad[] = {
        without("snoozeLimit"),
        without("id"),
        without("sound"),
        with("repeatDays", Json::parse("[0]")),
        with("repeatDays", Json::parse("[8]")),
        with("repeatDays", Json::parse("[\"2\"]")),
        with("hour", 7.5),
        with("hour", "7"),
        with("label", 5),
        with("isEnabled", 1),
        with("volume", true),
        with("mission", "Math"),
        with("missions", Json::parse(R"(["math", "dance"])")),
        with("sound", Json::parse(R"({"kind": "Synth", "tone": "radar"})")),
        with("lastTriggered", "2025-06-02T07:00:00.250Z"),
        with("skipNextDate", "2025-06-02T07:00:00"),
        with("id", "not-a-uuid"),
        with("snoozeLimit", nullptr),
    };
    for (const auto& object : bad)
        EXPECT_FALSE(decoded(object).ok()) << object.dump();
}
