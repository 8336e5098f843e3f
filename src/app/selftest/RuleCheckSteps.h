#pragma once

#include "app/selftest/RuleChecks.h"
#include "core/model/Garden.h"
#include "core/model/Settings.h"
#include "core/ports/Clock.h"
#include "core/store/PersistedState.h"
#include "core/util/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellora {
class Calendar;
}

// The steps of ruleChecks in the order they run, and the values that one step
// hands on to a later one. Each step prints its checks in its own fixed order;
// `run` is the calendar taken once at the start of the run.
namespace quellora::app::selftest {

// A check whose own code throws has failed; the run goes on.
template <typename Assertion>
bool holds(Assertion&& assertion) noexcept
{
    try {
        return assertion();
    } catch (...) {
        return false;
    }
}

// Runs a step of a check; false when it throws.
template <typename Step>
bool ran(Step&& step) noexcept
{
    return holds([&] {
        step();
        return true;
    });
}

// What `make` gives, or nothing (the value's empty form) when it throws.
template <typename Make>
auto attempt(Make&& make) noexcept -> decltype(make())
{
    try {
        return make();
    } catch (...) {
        return {};
    }
}

// The current moment, read afresh at each call.
TimePoint currentTime();

// The coding the state file is written and read with: the whole document, or
// its settings record alone. Made by the persistence round trip and used
// again by the Idle Guard round trip and the saved-settings checks, so all of
// them look at what the state file would hold.
class DocumentCoding {
public:
    std::string encode(const PersistedState& state) const;
    Result<PersistedState> decodeState(std::string_view text) const;
    std::string encode(const Settings& settings) const;
    Result<Settings> decodeSettings(std::string_view text) const;
    // The state written and read back; absent when either way failed.
    std::optional<PersistedState> roundTrip(const PersistedState& state) const;
};

// What the Idle Guard round trip leaves for the saved-settings checks: the
// settings it stored and the state read back (absent when that failed).
struct IdleGuardRoundTrip {
    Settings stored;
    std::optional<PersistedState> decoded;
};

// Steps 1 to 3. The garden of the streak checks is the one the round trip saves.
void nextOccurrenceChecks(const Check& check, const Calendar& run);
Garden gardenChecks(const Check& check, const Calendar& run);
DocumentCoding persistenceChecks(const Check& check, const Garden& streakGarden);

// Steps 4 and 5.
void toneChecks(const Check& check);
void customSoundChecks(const Check& check, const RuleCheckResources& resources);

// Step 6.
void launchCalendarChecks(const Check& check);

// Steps 7 to 9.
void idleGuardWindowChecks(const Check& check, const Calendar& run);
IdleGuardRoundTrip idleGuardRoundTrip(const Check& check, const DocumentCoding& coding);
void idleGuardThresholdChecks(const Check& check);

// Steps 10 to 12.
void savedSettingsChecks(const Check& check, const DocumentCoding& coding, const IdleGuardRoundTrip& roundTrip);
void wakeDayStreakChecks(const Check& check, const Calendar& run);
void earlyWakeChecks(const Check& check, const Calendar& run);

} // namespace quellora::app::selftest
