/*
 * Holds the stored state to its format, using fixture files and documents edited in place.
 * decodeStateDocument turns text into a PersistedState or an error message, and
 * encodeStateDocument writes the record back. Golden files fix the written text to the letter,
 * good files must survive a round trip, and bad ones must fail as a whole. The remaining tests
 * mark out what does not fail: unknown keys are dropped, numbers out of range are moved to the
 * nearest allowed value, and a kept snooze that cannot be read is left out while the alarms stay.
 */
#include "core/store/PersistedState.h"
#include "support/Calendars.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

using namespace quellora;
using namespace quellora::testing;

// A changed default or a newly written key shows up as a difference here, so the golden file has
// to change along with it.
TEST(StateDocument, DefaultsAreWrittenExactlyAsTheGoldenFile)
{
    EXPECT_EQ(encodeStateDocument(PersistedState()), readFixture("state/golden/defaults.json"));
}

// A file with every setting and every key of an alarm and the Idle Guard set,
// written back to the letter: a change in how a record is written shows here.
TEST(StateDocument, AFullDocumentIsWrittenExactlyAsTheGoldenFile)
{
    // The input comes from the good folder and only the output is held against the golden one, so
    // the input need not be laid out the way the encoder writes.
    auto state = decodeStateDocument(readFixture("state/good/full.json"));
    ASSERT_TRUE(state.ok()) << state.message();
    EXPECT_EQ(encodeStateDocument(*state), readFixture("state/golden/full.json"));
}

TEST(StateDocument, GoodDocumentsDecodeAndRoundTrip)
{
    const auto files = fixtureFiles("state/good");
    // The files are found at run time, so a new fixture is covered without touching the code. An
    // empty folder would let the loop pass without checking anything, hence this line.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        auto state = decodeStateDocument(readFixture("state/good/" + path.filename().string()));
        ASSERT_TRUE(state.ok()) << state.message();
        // What is written reads back as the same record, and writes the same text.
        const auto text = encodeStateDocument(*state);
        auto again = decodeStateDocument(text);
        ASSERT_TRUE(again.ok()) << again.message();
        // A round trip may bring one difference: a missing history is written as an empty list and
        // comes back as present but empty. The expected record is adjusted for that and for
        // nothing else.
        auto expected = *state;
        if (!expected.wakeHistory)
            expected.wakeHistory = std::vector<TimePoint>{}; // always written
        EXPECT_EQ(*again, expected);
        // Writing has to settle after one pass, or the file would keep changing with each load and
        // save.
        EXPECT_EQ(encodeStateDocument(*again), text);
    }
}

TEST(StateDocument, BadDocumentsAreUnreadableAsAWhole)
{
    const auto files = fixtureFiles("state/bad");
    // A lower bound, so that fixtures lost or not found are noticed instead of quietly shortening
    // the loop.
    ASSERT_GE(files.size(), 15u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        auto state = decodeStateDocument(readFixture("state/bad/" + path.filename().string()));
        ASSERT_FALSE(state.ok());
        EXPECT_FALSE(state.message().empty());
    }
    // Two messages are compared in full because they have a form to keep: the path to the key,
    // with list positions counted from 0, then a colon and the reason.
    auto state = decodeStateDocument(readFixture("state/bad/settings-without-onboarding.json"));
    EXPECT_EQ(state.message(), "settings.hasCompletedOnboarding: required key is missing");
    state = decodeStateDocument(readFixture("state/bad/unknown-tone.json"));
    EXPECT_EQ(state.message(), "alarms[0].sound.tone: unknown tone \"gong\"");
}

TEST(StateDocument, FullDocumentReadsEveryField)
{
    auto state = decodeStateDocument(readFixture("state/good/full.json"));
    ASSERT_TRUE(state.ok()) << state.message();
    ASSERT_EQ(state->alarms.size(), 2u);
    const auto& alarm = state->alarms[1];
    EXPECT_EQ(alarm.id.toString(), "0B3E9F4C-2A1D-4E8B-A7C6-5D4E3F2A1B0C");
    EXPECT_EQ(alarm.repeatDays, (WeekdaySet{Weekday::saturday, Weekday::sunday}));
    EXPECT_EQ(alarm.sound.kind, AlarmSound::Kind::custom);
    // Includes 0 and 255, the two ends of a byte, which would suffer if the data were handled as
    // text or as signed values.
    EXPECT_EQ(alarm.sound.customBookmark, (ByteArray{0, 1, 2, 255}));
    EXPECT_EQ(alarm.volume, 1.0);
    EXPECT_EQ(alarm.missionList(), (std::vector{MissionType::typing, MissionType::colorTiles}));
    EXPECT_EQ(alarm.prayerMinutes, 15);
    EXPECT_EQ(alarm.lastTriggered, utc("2025-03-08T21:15:00Z"));
    EXPECT_EQ(state->garden.excusedDays, std::vector<std::string>{"2025-03-12"});
    EXPECT_EQ(state->garden.stageName(), "Bloom");
    const auto guard = state->settings.idleGuardConfig();
    EXPECT_TRUE(guard.isEnabled);
    EXPECT_EQ(guard.days, WeekdaySet{Weekday::friday});
    // The guard names its alarm by id and not by position, so the id has to match the one read for
    // the first alarm.
    EXPECT_EQ(guard.alarmID, state->alarms[0].id);
    // Zero is a setting of its own, a ring that never gives up, and must not be taken for a
    // missing value.
    EXPECT_EQ(state->settings.ringLimitMinutes, 0);
    ASSERT_TRUE(state->wakeHistory.has_value());
    EXPECT_EQ(state->wakeHistory->size(), 2u);
}

TEST(StateDocument, MissingHistoryAndUnknownKeys)
{
    auto legacy = decodeStateDocument(readFixture("state/good/legacy-without-optional-keys.json"));
    ASSERT_TRUE(legacy.ok());
    // In memory a missing history stays distinct from an empty one; only writing turns it into an
    // empty list.
    EXPECT_FALSE(legacy->wakeHistory.has_value());
    EXPECT_NE(encodeStateDocument(*legacy).find("\"wakeHistory\": []"), std::string::npos);

    auto future = decodeStateDocument(readFixture("state/good/future-version-and-unknown-keys.json"));
    ASSERT_TRUE(future.ok());
    // A higher version number is no reason to refuse a document, and it is kept as read. Keys this
    // program does not know are lost at the next write, as the loop below shows.
    EXPECT_EQ(future->version, 7);
    const auto text = encodeStateDocument(*future);
    for (const char* gone : {"theme", "accentHue", "someNewSwitch", "pets"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
}

// A snoozed ring kept across a restart is an optional key: a document
// without it reads and writes as before (the golden files), and one that
// cannot be read is left out rather than costing the user's alarms.
TEST(StateDocument, KeptSnoozesAreOptionalAndNeverCostTheDocument)
{
    auto kept = decodeStateDocument(readFixture("state/good/pending-snooze.json"));
    ASSERT_TRUE(kept.ok()) << kept.message();
    ASSERT_EQ(kept->pendingSnoozes.size(), 1u);
    const auto& snooze = kept->pendingSnoozes.front();
    EXPECT_EQ(snooze.alarmID, kept->alarms.front().id);
    EXPECT_EQ(snooze.occurrence, utc("2025-03-04T05:30:00Z"));
    EXPECT_EQ(snooze.snoozeCount, 2);
    EXPECT_EQ(snooze.returnsAt, utc("2025-03-04T05:48:12Z"));

    auto without = *kept;
    // Unlike the history, an empty list of snoozes is not written at all, which keeps documents
    // without one the same as before.
    without.pendingSnoozes.clear();
    EXPECT_EQ(encodeStateDocument(without).find("pendingSnoozes"), std::string::npos);

    const auto base = nlohmann::json::parse(readFixture("state/good/pending-snooze.json"));
    // Three ways to fail: not a list at all, an entry whose id cannot be read, and an entry
    // complete but for a negative count.
    const nlohmann::json unreadable[] = {
        "soon",
        nlohmann::json::array({{{"alarmID", "not-an-id"}}}),
        nlohmann::json::array({{{"alarmID", "6F1D3C2A-8B7E-4D21-9C3A-1E2F3A4B5C6D"},
                                {"occurrence", "2025-03-04T05:30:00Z"},
                                {"snoozeCount", -1},
                                {"returnsAt", "2025-03-04T05:48:12Z"}}}),
    };
    for (const auto& value : unreadable) {
        SCOPED_TRACE(value.dump());
        // A fresh copy each time, so one bad value cannot carry over into the next case.
        auto document = base;
        document["pendingSnoozes"] = value;
        auto state = decodeStateDocument(document.dump());
        ASSERT_TRUE(state.ok()) << state.message();
        EXPECT_TRUE(state->pendingSnoozes.empty());
        EXPECT_EQ(state->alarms.size(), 1u);
    }
}

// Each kept snooze is read on its own: one that cannot be read is dropped
// with a line in the log, and the others are read as they stand. The zone an
// entry was kept in is optional, so entries written without it still read.
TEST(StateDocument, AKeptSnoozeThatCannotBeReadCostsOnlyItself)
{
    auto document = nlohmann::json::parse(readFixture("state/good/pending-snooze.json"));
    const auto good = document["pendingSnoozes"][0];
    auto zoned = good;
    zoned["timeZone"] = "Europe/London";
    auto negative = good;
    negative["snoozeCount"] = -1;
    // Far above the 64-bit limit of about 9.2e18. Converting such a double to an integer is
    // undefined in C++, so the range must be checked before the conversion.
    auto beyondRange = good;
    beyondRange["snoozeCount"] = 1e30;
    // Positions 0, 2, 3 and 5 are unreadable. The plain entry at 1 and the zoned one at 4 remain
    // and move up to 0 and 1, in the order they had.
    document["pendingSnoozes"] =
        nlohmann::json::array({"soon", good, {{"alarmID", "not-an-id"}}, negative, zoned, beyondRange});
    // Has to exist before the decoding, whose log lines it is to catch.
    LogCapture log;
    auto state = decodeStateDocument(document.dump());
    ASSERT_TRUE(state.ok()) << state.message();
    ASSERT_EQ(state->pendingSnoozes.size(), 2u);
    EXPECT_FALSE(state->pendingSnoozes[0].timeZone);
    EXPECT_EQ(state->pendingSnoozes[1].timeZone, "Europe/London");
    EXPECT_EQ(log.count("Dovrel: Dropped a kept snooze — pendingSnoozes["), 4u);
    // The log counts positions as in the file, not as in the list that remains: 3 is the entry
    // with the negative count, and the line names the field at fault.
    EXPECT_EQ(log.count("Dovrel: Dropped a kept snooze — pendingSnoozes[3].snoozeCount"), 1u);

    const auto text = encodeStateDocument(*state);
    EXPECT_NE(text.find("\"timeZone\": \"Europe/London\""), std::string::npos) << text;
    auto again = decodeStateDocument(text);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->pendingSnoozes, state->pendingSnoozes);
}

// A kept ring again after a check says so; any other kept ring is written
// as before, and read from an older file as no ring again.
TEST(StateDocument, AKeptRingAgainAfterACheckIsMarkedAndOnlyIt)
{
    auto kept = decodeStateDocument(readFixture("state/good/pending-snooze.json"));
    ASSERT_TRUE(kept.ok()) << kept.message();
    ASSERT_EQ(kept->pendingSnoozes.size(), 1u);
    EXPECT_FALSE(kept->pendingSnoozes.front().isRecheck);
    // False is expressed by leaving the key out, so files without a ring again do not change.
    EXPECT_EQ(encodeStateDocument(*kept).find("isRecheck"), std::string::npos);

    kept->pendingSnoozes.front().isRecheck = true;
    auto again = decodeStateDocument(encodeStateDocument(*kept));
    ASSERT_TRUE(again.ok()) << again.message();
    ASSERT_EQ(again->pendingSnoozes.size(), 1u);
    // Compares the whole record, so the mark must come back without disturbing the other fields.
    EXPECT_EQ(again->pendingSnoozes.front(), kept->pendingSnoozes.front());
}

TEST(StateDocument, EditedMinutesAndHoursAreBroughtIntoWhatTheControlsOffer)
{
    PersistedState base;
    // One alarm and an Idle Guard have to be there, so that each pointer in the table edits a
    // complete record and nothing but the edited value can decide the result.
    base.alarms = {Alarm()};
    base.settings.idleGuard = IdleGuardConfig();
    const auto document = toJson(base);

    using Read = std::function<std::optional<std::int64_t>(const PersistedState&)>;
    // Each reader fetches one value as an optional, since the prayer length may be absent. Some
    // read the field and others ask an effective...() method, so the test checks the value that
    // comes out and not which of the two steps limits it.
    const Read hour = [](const PersistedState& s) { return std::optional(s.alarms[0].hour); };
    const Read minute = [](const PersistedState& s) { return std::optional(s.alarms[0].minute); };
    const Read snooze = [](const PersistedState& s) { return std::optional(s.alarms[0].snoozeMinutes); };
    const Read difficulty = [](const PersistedState& s) {
        return std::optional<std::int64_t>(s.alarms[0].missionDifficulty.value());
    };
    const Read gentle = [](const PersistedState& s) { return std::optional(s.alarms[0].gentleWakeLeadMinutes); };
    const Read prayer = [](const PersistedState& s) { return s.alarms[0].prayerMinutes; };
    const Read ringLimit = [](const PersistedState& s) { return std::optional(s.settings.effectiveRingLimitMinutes()); };
    const Read idleRingLimit = [](const PersistedState& s) {
        return std::optional(s.settings.idleGuardConfig().effectiveRingLimitMinutes());
    };
    const Read threshold = [](const PersistedState& s) {
        return std::optional(s.settings.idleGuardConfig().effectiveThresholdMinutes());
    };
    const Read wakeLead = [](const PersistedState& s) { return std::optional(s.settings.effectiveWakeLeadMinutes()); };
    const Read awakeLead = [](const PersistedState& s) { return std::optional(s.settings.effectiveAwakeLeadHours()); };
    const Read overnightLead = [](const PersistedState& s) {
        return std::optional(s.settings.effectiveOvernightGuardLeadHours());
    };

    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    const std::optional<std::int64_t> absent;
    // The reader is held by reference, so a case must name one of the functions above. A lambda
    // written in place would become a temporary that is gone before the loop runs.
    struct Case {
        const char* pointer;
        nlohmann::json stored;
        std::optional<std::int64_t> read;
        const Read& reader;
    };
    // Most settings get a value below, inside or above their range, with the ends being the limits
    // read back: -1 gives hour 0, 24 gives 23. Prayer length differs, as zero or less removes it
    // while 3 is raised to the shortest length, 5. The two ring limits share the meaning of 0 but
    // stop at 30 and at 10. The extremes come both as 64-bit integers and as 9e18, which JSON
    // holds as a floating-point number, and neither form may overflow or be refused.
    const std::vector<Case> cases = {
        {"/alarms/0/hour", 24, 23, hour},
        {"/alarms/0/hour", -1, 0, hour},
        {"/alarms/0/hour", 23, 23, hour},
        {"/alarms/0/hour", most, 23, hour},
        {"/alarms/0/minute", 60, 59, minute},
        {"/alarms/0/minute", -1, 0, minute},
        {"/alarms/0/minute", 0, 0, minute},
        {"/alarms/0/missionDifficulty", 0, 1, difficulty},
        {"/alarms/0/missionDifficulty", 3, 3, difficulty},
        {"/alarms/0/missionDifficulty", most, 5, difficulty},
        {"/alarms/0/snoozeMinutes", 0, 1, snooze},
        {"/alarms/0/snoozeMinutes", 17, 17, snooze},
        {"/alarms/0/snoozeMinutes", 30, 30, snooze},
        {"/alarms/0/snoozeMinutes", 9e18, 30, snooze},
        {"/alarms/0/snoozeMinutes", least, 1, snooze},
        {"/alarms/0/gentleWakeLeadMinutes", -1, 1, gentle},
        {"/alarms/0/gentleWakeLeadMinutes", 1, 1, gentle},
        {"/alarms/0/gentleWakeLeadMinutes", 31, 30, gentle},
        {"/alarms/0/gentleWakeLeadMinutes", most, 30, gentle},
        {"/alarms/0/prayerMinutes", 0, absent, prayer}, // no length, no prayer
        {"/alarms/0/prayerMinutes", -9e18, absent, prayer},
        {"/alarms/0/prayerMinutes", 3, 5, prayer},
        {"/alarms/0/prayerMinutes", 15, 15, prayer},
        {"/alarms/0/prayerMinutes", 9e18, 20, prayer},
        {"/settings/ringLimitMinutes", 0, 0, ringLimit}, // never gives up
        {"/settings/ringLimitMinutes", -7, 0, ringLimit},
        {"/settings/ringLimitMinutes", 10, 10, ringLimit},
        {"/settings/ringLimitMinutes", most, 30, ringLimit},
        {"/settings/idleGuard/ringLimitMinutes", least, 0, idleRingLimit},
        {"/settings/idleGuard/ringLimitMinutes", 2, 2, idleRingLimit},
        {"/settings/idleGuard/ringLimitMinutes", 9e18, 10, idleRingLimit},
        {"/settings/idleGuard/thresholdMinutes", 0, 5, threshold},
        {"/settings/idleGuard/thresholdMinutes", 50, 50, threshold},
        {"/settings/idleGuard/thresholdMinutes", 9e18, 240, threshold},
        {"/settings/wakeLeadMinutes", -5, 0, wakeLead},
        {"/settings/wakeLeadMinutes", 9e18, 24 * 60, wakeLead},
        {"/settings/awakeLeadHours", 0, 1, awakeLead},
        {"/settings/awakeLeadHours", 16, 16, awakeLead},
        {"/settings/awakeLeadHours", most, 16, awakeLead},
        {"/settings/overnightGuardLeadHours", -1, 1, overnightLead},
        {"/settings/overnightGuardLeadHours", 19, 18, overnightLead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.stored.dump());
        auto edited = document;
        // Replaces one value in a copy of the valid document, so the cases do not influence each
        // other.
        edited[nlohmann::json::json_pointer(c.pointer)] = c.stored;
        auto state = decodeStateDocument(edited.dump());
        ASSERT_TRUE(state.ok()) << state.message();
        EXPECT_EQ(c.reader(*state), c.read);
    }
}

TEST(StateDocument, LevelsOutsideZeroToOneAreBroughtIntoIt)
{
    PersistedState base;
    base.alarms = {Alarm()};
    const auto document = toJson(base);
    struct Case {
        double stored;
        double read;
    };
    // One value beyond each end, one inside that must pass unchanged, and both ends themselves,
    // which belong to the range.
    for (const auto& c : {Case{3.0, 1.0}, Case{-0.5, 0.0}, Case{0.35, 0.35}, Case{1.0, 1.0}, Case{0.0, 0.0}}) {
        SCOPED_TRACE(c.stored);
        auto edited = document;
        // The same level goes into the volume floor and the alarm volume, so both fields are held
        // to the same limits in one pass.
        edited["settings"]["volumeFloor"] = c.stored;
        edited["alarms"][0]["volume"] = c.stored;
        auto state = decodeStateDocument(edited.dump());
        ASSERT_TRUE(state.ok()) << state.message();
        EXPECT_DOUBLE_EQ(state->settings.volumeFloor, c.read);
        EXPECT_DOUBLE_EQ(state->alarms[0].volume, c.read);
    }
}

TEST(StateDocument, AnAlarmTimeNoClockShowsIsMovedToTheNearestAndSaidSoOnce)
{
    PersistedState base;
    base.alarms = {Alarm(), Alarm()};
    auto document = toJson(base);
    // Both parts of the time are wrong, yet they make one log line between them. The second alarm
    // is left alone and must add none.
    document["alarms"][0]["hour"] = 24;
    document["alarms"][0]["minute"] = 60;
    LogCapture log;
    auto state = decodeStateDocument(document.dump());
    ASSERT_TRUE(state.ok()) << state.message();
    EXPECT_EQ(state->alarms[0].hour, 23);
    EXPECT_EQ(state->alarms[0].minute, 59);
    ASSERT_EQ(log.lines.size(), 1U) << "one line for the one alarm whose time was moved";
    EXPECT_NE(log.lines[0].find("23:59"), std::string::npos) << log.lines[0];
    // Shows the point of moving the time: 23:59 exists, so the alarm can still be scheduled, which
    // 24:60 would not allow.
    EXPECT_TRUE(state->alarms[0].nextFireDate(TimePoint{}, Calendar::utc()).has_value());
}
