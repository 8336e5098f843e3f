/*
 * Checks how settings from before a feature existed are read, how the garden counts a streak
 * across skipped days, and whether skipping an alarm early counts as being up. The saved-settings
 * step builds its old document from what the Idle Guard round trip stored. The streak step wakes
 * gardens on days counted from one Monday, and each scenario has its own garden whose calls must
 * stay in order.
 */
#include "app/selftest/RuleCheckSteps.h"

#include "core/json/JsonReader.h"
#include "core/model/Alarm.h"
#include "core/store/AppState.h"
#include "core/store/EarlyWakeExamples.h"
#include "core/time/Calendar.h"

#include <algorithm>
#include <array>

namespace quellora::app::selftest {

namespace {

// The stored settings as a version from before the Idle Guard wrote them: the
// same document without its "idleGuard" key.
std::optional<Settings> settingsFromBeforeTheIdleGuard(const DocumentCoding& coding, const Settings& stored)
{
    return attempt([&]() -> std::optional<Settings> {
        auto document = json::parse(coding.encode(stored));
        if (!document || !document->is_object())
            return std::nullopt;
        // Starting from a current document and removing one key keeps everything else as the
        // present encoder writes it.
        document->erase("idleGuard");
        auto old = coding.decodeSettings(json::dumpPretty(*document));
        if (!old)
            return std::nullopt;
        return std::move(old).value();
    });
}

// Records a wake and says whether it went through.
bool wake(Garden& garden, std::optional<TimePoint> now, const WakeDayPredicate& isWakeDay = {})
{
    // An absent day is caught before it is dereferenced, and a throw from recordWake gives false
    // instead of ending the run.
    return now && ran([&] { garden.recordWake(0, Calendar::current(), *now, isWakeDay); });
}

} // namespace

void savedSettingsChecks(const Check& check, const DocumentCoding& coding, const IdleGuardRoundTrip& roundTrip)
{
    const auto old = settingsFromBeforeTheIdleGuard(coding, roundTrip.stored);
    check("state saved before the idle guard still decodes", old.has_value());
    check("idle guard defaults to off", old && !old->idleGuardConfig().isEnabled);
    check("alarm ring limit defaults to 15 min", Settings{}.effectiveRingLimitMinutes() == 15);
    check("idle ring limit defaults to 5 min", IdleGuardConfig{}.effectiveRingLimitMinutes() == 5);
    check("settings saved before auto-silence keep the default", old && old->effectiveRingLimitMinutes() == 15);
    const auto& decoded = roundTrip.decoded;
    check("an idle guard saved before auto-silence keeps the default",
          decoded && decoded->settings.idleGuardConfig().effectiveRingLimitMinutes() == 5);
    Settings never;
    // Zero is a chosen value here: falling back on the default would give 15 instead of 0.
    never.ringLimitMinutes = 0;
    check("'Never' is preserved, not treated as unset", never.effectiveRingLimitMinutes() == 0);
}

void wakeDayStreakChecks(const Check& check, const Calendar& run)
{
    // Monday 28 September 2026, 08:00, and the days after it.
    const auto base = run.moment(2026, 9, 28, 8, 0);
    const auto day = [&](std::int64_t n) -> std::optional<TimePoint> {
        return base ? run.addingDays(*base, n) : std::nullopt;
    };
    const WakeDayPredicate mondayToFriday = [&run](TimePoint moment) {
        // Days are numbered from Sunday as 1, so 2 to 6 is Monday to Friday.
        const int weekday = run.weekday(moment);
        return weekday >= 2 && weekday <= 6;
    };
    const auto unlessExcusedIn = [](const Garden& garden) -> WakeDayPredicate {
        // Keeps a reference, so the garden has to outlive the predicate; it also sees days excused
        // after the predicate was made.
        return [&garden](TimePoint moment) {
            if (!garden.excusedDays)
                return true;
            const auto key = Garden::dayKey(moment, Calendar::current());
            return std::find(garden.excusedDays->begin(), garden.excusedDays->end(), key) == garden.excusedDays->end();
        };
    };

    Garden weekdays;
    // day(4) is Friday 2 October and day(7) Monday 5 October. Saturday and Sunday are not wake
    // days, so the decay on Monday must leave the streak at 1.
    const bool overTheWeekend = wake(weekdays, day(4), mondayToFriday) && day(7)
                                && ran([&] { weekdays.decayIfNeeded(Calendar::current(), *day(7), mondayToFriday); });
    check("a weekday alarm keeps its streak over the weekend", overTheWeekend && weekdays.currentStreak == 1);
    check("Friday then Monday is a 2-day streak",
          overTheWeekend && wake(weekdays, day(7), mondayToFriday) && weekdays.currentStreak == 2);

    Garden excused;
    // Tuesday is excused before either wake is recorded, so waking on Monday and Wednesday must
    // give 2. Without the excuse the same gap must give 1, as the last garden checks.
    const bool excusedTuesday = day(1) && ran([&] { excused.excuse(*day(1), Calendar::current()); });
    check("a day skipped the night before neither breaks nor grows the streak",
          excusedTuesday && wake(excused, day(0), unlessExcusedIn(excused))
              && wake(excused, day(2), unlessExcusedIn(excused)) && excused.currentStreak == 2);

    Garden everyDay;
    check("a missed alarm day still breaks the streak",
          wake(everyDay, day(0)) && wake(everyDay, day(2)) && everyDay.currentStreak == 1);
}

void earlyWakeChecks(const Check& check, const Calendar& run)
{
    const Alarm alarm = earlyWakeExamples::everyDayAtTwentyPastEight();

    // Whether skipping at the example's local time counts as being up; absent
    // when the time cannot be built, which fails either way.
    const auto countsAsUp = [&](const earlyWakeExamples::Example& skip) {
        return attempt([&]() -> std::optional<bool> {
            const auto now = run.moment(2026, 10, 1, skip.hour, skip.minute);
            if (!now)
                return std::nullopt;
            // Having an occurrence at all is the answer; which one it is does not matter here.
            return AppState::earlyWakeOccurrence(alarm, *now, Calendar::current()).has_value();
        });
    };
    for (const auto& skip : earlyWakeExamples::skips)
        check(skip.name, countsAsUp(skip) == skip.countsAsUp);
}

} // namespace quellora::app::selftest
