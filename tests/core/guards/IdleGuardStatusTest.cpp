/*
 * Pins the wording shown for the states of an idle guard: the duration format alone, then a short
 * label and a full sentence for states built by hand. No guard runs here, so the strings are
 * compared exactly and a change of wording has to be made here as well.
 */
#include "core/guards/IdleGuardStatus.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

using Kind = IdleGuardState::Kind;

TEST(IdleGuardStatus, DurationReadsSecondsMinutesAndHours)
{
    // The values sit on both sides of each unit's edge. Below one second the text stays at "1s",
    // and larger units round down: 119 s gives "1 min", and 3630 s gives "1h" because the 30 s
    // left over are no full minute.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "1s"}, {0, "1s"}, {1, "1s"}, {59, "59s"}, {60, "1 min"}, {119, "1 min"}, {3599, "59 min"},
        {3600, "1h"}, {3630, "1h"}, {3660, "1h 1m"}, {5400, "1h 30m"}, {7200, "2h"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(idleGuardDuration(seconds), text) << seconds;
}

TEST(IdleGuardStatus, EveryStateHasItsShortAndLongText)
{
    IdleGuardConfig config;
    struct Case {
        IdleGuardState state;
        const char* shortText;
        const char* longText;
    };
    // The numbers given to watching are seconds still and seconds left, adding up to 1800 in each
    // row. At 59 s still the text says active; at 120 s it counts, with 1680 / 60 = 28 min left.
    const Case cases[] = {
        {IdleGuardState::watching(45, 1755), "Armed", "Watching \u00B7 you're active."},
        {IdleGuardState::watching(59, 1741), "Armed", "Watching \u00B7 you're active."},
        {IdleGuardState::watching(120, 1680), "Rings in 28 min",
            "Watching \u00B7 still for 2 min \u00B7 rings in 28 min."},
        {IdleGuardState::watching(1790, 10), "Rings in 10s", "Watching \u00B7 still for 29 min \u00B7 rings in 10s."},
        {IdleGuardState::cooldown(300), "Arms again in 5 min", "Just rang. Arms again in 5 min."},
        {IdleGuardState::of(Kind::off), "Off", "Off. Nothing is being watched."},
        {IdleGuardState::of(Kind::noAlarm), "No alarm picked", "Pick the alarm the guard should ring."},
        {IdleGuardState::of(Kind::outsideWindow), "Outside window",
            "Idle \u00B7 active 09:00 to 18:00 on weekdays."},
        {IdleGuardState::of(Kind::suspended), "Paused", "Paused while the wake-up screen is up."},
        {IdleGuardState::of(Kind::unavailable), "Unavailable",
            "This computer doesn't report idle time, so the guard can't watch."},
        {IdleGuardState::of(Kind::away), "Waiting for you",
            "Rang with nobody here. Waiting until you're back at the computer."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idleGuardShortStatus(c.state), c.shortText) << c.longText;
        EXPECT_EQ(idleGuardStatusText(c.state, config, true), c.longText);
    }
}

TEST(IdleGuardStatus, OutsideWindowTextNamesTheConfiguredWindowAndDays)
{
    IdleGuardConfig config;
    config.startHour = 22;
    config.startMinute = 30;
    config.endHour = 6;
    config.endMinute = 5;
    config.days = {};
    const auto outside = IdleGuardState::of(Kind::outsideWindow);
    EXPECT_EQ(idleGuardStatusText(outside, config, true), "Idle \u00B7 active 22:30 to 06:05 on no day selected.");
    // The expected times come from timeString, so this checks that the flag is passed on, not how
    // that format looks.
    EXPECT_EQ(idleGuardStatusText(outside, config, false),
        "Idle \u00B7 active " + IdleGuardConfig::timeString(22, 30, false) + " to "
            + IdleGuardConfig::timeString(6, 5, false) + " on no day selected.");
}

} // namespace
} // namespace quellora
