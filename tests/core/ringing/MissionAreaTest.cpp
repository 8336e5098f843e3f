/*
 * Checks the decisions behind the mission panel: which mission is current and how it is labelled,
 * what the start button says and does, and when the snooze pill appears with which text. The rules
 * are free functions over plain values, so the tests need no running session and take just the
 * phase and trigger enums from it. Showing the pill and wording it are separate functions over the
 * same inputs, and each table row checks both.
 */
#include "core/ringing/MissionArea.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::ringing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

TEST(MissionArea, CurrentMissionHeaderAndIdentity)
{
    const std::vector<MissionType> three{MissionType::math, MissionType::typing, MissionType::aim};
    EXPECT_EQ(currentMission(three, 0), MissionType::math);
    EXPECT_EQ(currentMission(three, 2), MissionType::aim);
    EXPECT_EQ(currentMission(three, 7), MissionType::aim); // past the end: the last one
    EXPECT_EQ(currentMission(three, -1), MissionType::math);
    // An empty list has no last entry to clamp to, so it falls back to tap.
    EXPECT_EQ(currentMission({}, 0), MissionType::tap);

    // A single mission needs no counter. With more, the zero-based index is shown counted from
    // one.
    EXPECT_EQ(missionHeader(0, 1), std::nullopt);
    EXPECT_EQ(missionHeader(0, 3), "MISSION 1 OF 3");
    EXPECT_EQ(missionHeader(2, 3), "MISSION 3 OF 3");

    EXPECT_EQ(missionIdentity(0, 0), "0-0");
    // The separator keeps pairs apart that would otherwise join to the same digits, such as 1 and
    // 12 against 11 and 2.
    EXPECT_EQ(missionIdentity(1, 12), "1-12");
}

TEST(MissionArea, StartButtonLabelAndAction)
{
    // The trigger changes the wording for tap alone of the two types tried; math reads the same
    // for both.
    EXPECT_EQ(startButtonLabel(MissionType::math, Trigger::scheduled), "Start mission");
    EXPECT_EQ(startButtonLabel(MissionType::math, Trigger::idleGuard), "Start mission");
    EXPECT_EQ(startButtonLabel(MissionType::tap, Trigger::scheduled), "I'm Awake");
    EXPECT_EQ(startButtonLabel(MissionType::tap, Trigger::idleGuard), "Back to work");
    EXPECT_EQ(startButtonAction(MissionType::tap), StartButtonAction::solveTap);
    EXPECT_EQ(startButtonAction(MissionType::clicks), StartButtonAction::useCallback);

    EXPECT_EQ(panelCompanionMood(0), CompanionMood::waking);
    EXPECT_EQ(panelCompanionMood(1), CompanionMood::unimpressed);
}

TEST(MissionArea, SnoozePillRuleAndText)
{
    struct Case {
        SnoozePillInputs inputs;
        bool shown;
        std::optional<std::string> left;
    };
    const SnoozePillInputs base{true, Phase::ringing, true, 3, 0, 5};
    // Changes a copy of the base, so rows stay independent and most differ from a visible pill in
    // one condition.
    auto with = [&](auto change) {
        SnoozePillInputs inputs = base;
        change(inputs);
        return inputs;
    };
    // A limit of 0 means unlimited: the pill stays after 40 snoozes and carries no remaining
    // count. Otherwise the count left is limit minus used, never below zero, so 5 of 3 gives 0 and
    // not -2. The text is built even for a hidden pill, which is why those rows still expect "3
    // left".
    const Case cases[] = {
        {base, true, "· 3 left"},
        {with([](auto& i) { i.snoozeCount = 2; }), true, "· 1 left"},
        {with([](auto& i) { i.snoozeCount = 3; }), false, "· 0 left"},
        {with([](auto& i) { i.snoozeCount = 5; }), false, "· 0 left"},
        {with([](auto& i) { i.snoozeLimit = 0, i.snoozeCount = 40; }), true, std::nullopt},
        {with([](auto& i) { i.snoozeEnabled = false; }), false, "· 3 left"},
        {with([](auto& i) { i.isInteractive = false; }), false, "· 3 left"},
        {with([](auto& i) { i.phase = Phase::gentle; }), false, "· 3 left"},
        {with([](auto& i) { i.phase = Phase::celebration; }), false, "· 3 left"},
        // A limit read from a damaged state file neither overflows nor goes negative.
        {with([](auto& i) { i.snoozeLimit = std::numeric_limits<std::int64_t>::max(), i.snoozeCount = -1; }), true,
         "· 9223372036854775807 left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsSnoozePill(c.inputs), c.shown) << c.inputs.snoozeLimit << "/" << c.inputs.snoozeCount;
        // The parentheses keep the macro from splitting the braced value at its comma.
        EXPECT_EQ(snoozePillText(c.inputs), (SnoozePillText{"Snooze · 5 min", c.left}));
    }
}

} // namespace
} // namespace quellora::ringing
