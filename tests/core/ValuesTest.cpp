/*
 * These tests pin the small value types that stored alarms are made of: weekday numbers, mission
 * names, tone names and the JSON form of an alarm sound. Most checks go both ways, from value to
 * raw form and back, and then feed in near misses that must be refused. The sound tests decode
 * through one lambda and finally write a sound, read it back and compare.
 */
#include "core/json/JsonReader.h"
#include "core/model/AlarmSound.h"
#include "core/model/MissionType.h"
#include "core/model/Weekday.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quellora;
using quellora::json::Json;

TEST(Weekday, NumbersLabelsAndOrder)
{
    EXPECT_EQ(weekdayFromNumber(1), Weekday::sunday);
    EXPECT_EQ(weekdayFromNumber(2), Weekday::monday);
    EXPECT_EQ(weekdayFromNumber(7), Weekday::saturday);
    // Numbers are refused, not wrapped: 8 and -6 both equal 1 modulo 7, yet neither may become
    // Sunday.
    for (std::int64_t bad : {0, 8, -1, -6})
        EXPECT_FALSE(weekdayFromNumber(bad).has_value()) << bad;
    for (auto day : allWeekdays)
        EXPECT_EQ(weekdayFromNumber(weekdayNumber(day)), day);
    // Order differs from numbering: Sunday has the lowest number, 1, but sorts after Saturday so
    // that a week starts on Monday.
    EXPECT_GT(Weekday::sunday, Weekday::saturday);
    std::vector<Weekday> days = {Weekday::sunday, Weekday::wednesday, Weekday::monday};
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector{Weekday::monday, Weekday::wednesday, Weekday::sunday}));
    EXPECT_EQ(shortLabel(Weekday::monday), "Mon");
    EXPECT_EQ(shortLabel(Weekday::sunday), "Sun");

    EXPECT_EQ(workWeekdays().size(), 5u);
    EXPECT_EQ(weekendDays().size(), 2u);
    WeekdaySet together = workWeekdays();
    together.insert(weekendDays().begin(), weekendDays().end());
    // Five and two make seven only if the sets share no day.
    EXPECT_EQ(together.size(), 7u);
}

TEST(MissionType, RawValues)
{
    for (auto mission : allMissionTypes)
        EXPECT_EQ(missionTypeFromRaw(rawValue(mission)), mission);
    EXPECT_EQ(rawValue(MissionType::missingSymbol), "missingSymbol");
    // Raw names are case-sensitive.
    EXPECT_FALSE(missionTypeFromRaw("Math").has_value());
    EXPECT_EQ(selectableMissionTypes.size(), 6u);
    EXPECT_EQ(std::count(selectableMissionTypes.begin(), selectableMissionTypes.end(), MissionType::tap), 0);
}

TEST(AlarmSound, ToneNamesAndKinds)
{
    EXPECT_EQ(allSynthTones.size(), 6u);
    EXPECT_EQ(rawValue(SynthTone::beacon), "beacon");
    EXPECT_EQ(displayName(SynthTone::beacon), "Beacon");
    EXPECT_FALSE(synthToneFromRaw("Radar").has_value());
    EXPECT_EQ(soundKindFromRaw("custom"), AlarmSound::Kind::custom);
    EXPECT_FALSE(soundKindFromRaw("Synth").has_value());
}

TEST(AlarmSound, NeedsReimportAndDecoding)
{
    auto read = [](const char* text) {
        AlarmSound sound;
        auto status = decode(Json::parse(text), sound, "sound");
        // The sound is returned even when decoding fails, so the refusal checks look only at the
        // first member.
        return std::make_pair(status.ok(), sound);
    };
    auto [ok, legacy] = read(R"({"kind": "custom", "tone": "radar", "customPath": "/x/y.mp3"})");
    ASSERT_TRUE(ok);
    // A custom sound with just a path needs importing again; a managed filename settles that, and
    // a synth sound ignores its leftover path.
    EXPECT_TRUE(legacy.needsReimport());
    auto [ok2, imported] = read(R"({"kind": "custom", "tone": "radar", "managedFilename": "1.m4a"})");
    ASSERT_TRUE(ok2);
    EXPECT_FALSE(imported.needsReimport());
    auto [ok3, synth] = read(R"({"kind": "synth", "tone": "siren", "customPath": "/x"})");
    ASSERT_TRUE(ok3);
    EXPECT_FALSE(synth.needsReimport());

    // A tone is required even for a custom sound. The next lines refuse a wrongly cased kind, an
    // unknown tone, a bookmark that is not Base64 and one that is not a string.
    EXPECT_FALSE(read(R"({"kind": "custom"})").first);
    EXPECT_FALSE(read(R"({"kind": "Synth", "tone": "radar"})").first);
    EXPECT_FALSE(read(R"({"kind": "synth", "tone": "gong"})").first);
    EXPECT_FALSE(read(R"({"kind": "synth", "tone": "radar", "customBookmark": "###"})").first);
    EXPECT_FALSE(read(R"({"kind": "synth", "tone": "radar", "customBookmark": 12})").first);
}

TEST(AlarmSound, DefaultWritesKindAndToneOnlyAndBookmarkRoundTrips)
{
    EXPECT_EQ(toJson(AlarmSound()), Json::parse(R"({"kind": "synth", "tone": "radar"})"));
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::custom;
    // The bytes include zero and values above 0x7F, so treating them as text would lose some. Five
    // bytes become eight characters, one of them padding.
    sound.customBookmark = ByteArray{0x00, 0xFF, 0x10, 0x80, 0x7F};
    const auto object = toJson(sound);
    EXPECT_EQ(object["customBookmark"], "AP8QgH8=");
    AlarmSound back;
    ASSERT_TRUE(decode(object, back, "sound").ok());
    EXPECT_EQ(back, sound);
}
