#pragma once

#include "core/model/IdleGuardConfig.h"
#include "core/model/UnitLevel.h"
#include "core/model/ValueRange.h"
#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace quellora {

// The application-wide preferences. Optional fields are absent until the user
// first sets them; the effective...() readers give the value that an absent
// field stands for.
struct Settings {
    bool launchAtLogin = true;
    bool use24HourClock = false;
    bool showInDock = true; // the taskbar entry; false: panel only
    std::optional<bool> showNextAlarmInMenuBar; // absent: true
    std::optional<bool> soundEffects;           // absent: true
    std::optional<bool> companionVoice;         // absent: true
    bool enforceVolumeFloor = true;
    UnitLevel volumeFloor = 0.6;
    bool unmuteOnAlarm = true;
    bool wakeMacFromSleep = true;
    std::int64_t wakeLeadMinutes = 2;                  // below 1 counts as 0
    std::optional<std::int64_t> awakeLeadHours;         // absent: 12
    std::optional<std::int64_t> ringLimitMinutes;       // absent: 15; below 1: never give up
    bool keepAwakeWhileRinging = true;
    std::optional<bool> lidGuardEnabled;                // absent: false
    std::optional<bool> overnightGuardEnabled;          // absent: false; needs the lid guard
    std::optional<std::int64_t> overnightGuardLeadHours; // absent: 12
    bool sunriseEnabled = true;
    bool showWeather = true;
    bool useFahrenheit = false;
    // Absent until the user first changes an Idle Guard setting; read it
    // through idleGuardConfig().
    std::optional<IdleGuardConfig> idleGuard;
    bool hasCompletedOnboarding = false;

    static constexpr std::int64_t defaultAwakeLeadHours = 12;
    static constexpr std::int64_t defaultRingLimitMinutes = 15;
    static constexpr std::int64_t defaultOvernightGuardLeadHours = 12;

    // What the settings screen and the lid guard offer. A decoded record holds
    // nothing outside them, so the effective...() readers stay inside too.
    static constexpr ValueRange awakeLeadHoursRange{1, 16};
    static constexpr ValueRange ringLimitMinutesRange{0, 30}; // 0: never give up
    static constexpr ValueRange overnightGuardLeadHoursRange{1, 18};
    // No control sets the wake lead; a day is far beyond any sensible one.
    static constexpr ValueRange wakeLeadMinutesRange{0, 24 * 60};

    // A copy of `idleGuard`, or the default configuration when it is absent.
    // To change it, store the changed copy back into `idleGuard`.
    IdleGuardConfig idleGuardConfig() const { return idleGuard.value_or(IdleGuardConfig{}); }

    bool effectiveShowNextAlarmInMenuBar() const { return showNextAlarmInMenuBar.value_or(true); }
    bool effectiveSoundEffects() const { return soundEffects.value_or(true); }
    bool effectiveCompanionVoice() const { return companionVoice.value_or(true); }
    std::int64_t effectiveWakeLeadMinutes() const { return wakeLeadMinutes < 1 ? 0 : wakeLeadMinutes; }
    std::int64_t effectiveAwakeLeadHours() const { return awakeLeadHours.value_or(defaultAwakeLeadHours); }
    // Below 1 means the ring never gives up.
    std::int64_t effectiveRingLimitMinutes() const { return ringLimitMinutes.value_or(defaultRingLimitMinutes); }
    bool effectiveLidGuardEnabled() const { return lidGuardEnabled.value_or(false); }
    // Overnight protection needs the lid guard itself to be on.
    bool effectiveOvernightGuardEnabled() const
    {
        return effectiveLidGuardEnabled() && overnightGuardEnabled.value_or(false);
    }
    std::int64_t effectiveOvernightGuardLeadHours() const
    {
        return overnightGuardLeadHours.value_or(defaultOvernightGuardLeadHours);
    }

    bool operator==(const Settings&) const = default;
};

nlohmann::json toJson(const Settings& settings);
Status decode(const nlohmann::json& value, Settings& out, std::string_view path);

} // namespace quellora
