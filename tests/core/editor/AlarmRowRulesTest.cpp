/*
 * These tests fix what an alarm's row shows: the small icon-and-text items, the skip badge and the
 * order of the row menu. The rules are functions of the alarm and, where skipping is concerned, of
 * a given moment and calendar, so the tests pass UTC times and need no clock. The menu and the
 * badge judge a skip date apart, and the last test shows where they differ.
 */
#include "core/editor/AlarmRowRules.h"
#include "support/Alarms.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::editor;
using namespace quellora::testing;

namespace {

// An alarm with these days repeats daily; alarmAt() without days gives a one-shot alarm.
const WeekdaySet allDays(allWeekdays.begin(), allWeekdays.end());

std::vector<std::string> texts(const std::vector<MetaItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.text);
    return out;
}

TEST(AlarmRowRulesTest, MetaItemsSummariseTheOptions)
{
    Alarm alarm = alarmAt(7, 0);
    EXPECT_EQ(metaItems(alarm, true),
              (std::vector<MetaItem>{{"hand.tap", "Tap to Stop"}, {"speaker.wave.2.fill", "Radar"}}));
    // The second argument decides whether the sound item is listed; the mission item stays either
    // way.
    EXPECT_EQ(metaItems(alarm, false), (std::vector<MetaItem>{{"hand.tap", "Tap to Stop"}}));

    alarm.missions = std::vector<MissionType>{MissionType::math, MissionType::typing, MissionType::aim};
    // Three missions are shown as the first one and the number of others: "Math" and two more. A
    // single mission gets no number.
    EXPECT_EQ(metaItems(alarm, false).front(), (MetaItem{"plusminus", "Math +2"}));
    alarm.missions = std::vector<MissionType>{MissionType::typing};
    EXPECT_EQ(metaItems(alarm, false).front(), (MetaItem{"keyboard", "Typing"}));

    alarm.sound.kind = AlarmSound::Kind::custom;
    alarm.sound.customDisplayName = "Birds";
    EXPECT_EQ(texts(metaItems(alarm, true))[1], "Birds");
    // A custom sound without a shown name falls back to a general text, so the item is not blank.
    alarm.sound.customDisplayName.reset();
    EXPECT_EQ(texts(metaItems(alarm, true))[1], "Custom Sound");

    alarm.gentleWake = true;
    alarm.extraLoud = true;
    alarm.awakeCheck = true;
    alarm.hardcoreCheck = true;
    // Both checks are on, but just "Hardcore" is listed. "Check" appears once the stronger one is
    // off.
    EXPECT_EQ(texts(metaItems(alarm, false)), (std::vector<std::string>{"Typing", "Gentle", "Loud", "Hardcore"}));
    alarm.hardcoreCheck = false;
    EXPECT_EQ(texts(metaItems(alarm, false)).back(), "Check");
}

// Reduces the menu to its actions, so the tests compare order and choice without the texts.
std::vector<RowAction> actions(const Alarm& alarm, TimePoint now)
{
    std::vector<RowAction> out;
    for (const auto& item : rowMenu(alarm, now, Calendar::utc()))
        out.push_back(item.action);
    return out;
}

TEST(AlarmRowRulesTest, MenuOffersTheRightSkip)
{
    const Alarm daily = alarmAt(7, 0, allDays);
    using A = RowAction;
    struct Case {
        const char* at;
        A skip;
    };
    // The alarm is at 07:00. At 05:30 it is 90 minutes away, so the menu offers today's skip; at
    // 04:59 it is 2 h 1 min away and the offer is the next one. At 05:00 it is exactly two hours,
    // which still counts as near.
    const Case cases[] = {
        {"2025-03-03T05:30:00Z", A::skipToday},
        {"2025-03-03T04:59:00Z", A::skipNext},
        {"2025-03-03T05:00:00Z", A::skipToday},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actions(daily, utc(c.at)), (std::vector<A>{A::edit, A::preview, A::duplicate, c.skip, A::remove}))
            << c.at;

    // Within two hours but on the next calendar day.
    EXPECT_EQ(actions(alarmAt(0, 30, allDays), utc("2025-03-03T23:00:00Z"))[3], A::skipNext);

    Alarm skipped = daily;
    const TimePoint now = utc("2025-03-03T12:00:00Z");
    // 86400000 ms is one day, so the skip date lies ahead and the menu offers to take it back.
    skipped.skipNextDate = now + Millis(86400000);
    EXPECT_TRUE(showsSkipBadge(skipped, now));
    EXPECT_EQ(actions(skipped, now)[3], A::clearSkip);
    EXPECT_EQ(rowMenu(skipped, now, Calendar::utc())[3].text, "Don't skip next");
    // A skip date one second in the past has no effect left. The badge goes, and the next ring,
    // Tuesday 07:00, is 19 hours away, so the offer is to skip the next.
    skipped.skipNextDate = now - Millis(1000);
    EXPECT_FALSE(showsSkipBadge(skipped, now));
    EXPECT_EQ(actions(skipped, now)[3], A::skipNext);

    Alarm once = alarmAt(7, 0);
    // The badge looks at the date alone and shows even here. The menu leaves the skip entry out
    // for an alarm that does not repeat, so it has four entries, not five.
    once.skipNextDate = now + Millis(86400000);
    EXPECT_TRUE(showsSkipBadge(once, now));
    EXPECT_EQ(actions(once, now), (std::vector<A>{A::edit, A::preview, A::duplicate, A::remove}));
}

} // namespace
