#include "core/model/Settings.h"

#include "core/json/JsonReader.h"

#include <tuple>

namespace quellora {

namespace {

// One stored member of the settings: its key in the state file and where it
// lives. A std::optional member is left out of the file while absent and may
// be missing or null there; any other is always written and must be present.
template <typename Member>
struct SettingsField {
    std::string_view key;
    Member Settings::*member;
};

// Spelled out for compilers that deduce no aggregate's arguments by themselves
// (clang before 17, which builds the fuzzer).
template <typename Member>
SettingsField(std::string_view, Member Settings::*) -> SettingsField<Member>;

// Every stored member once, in the order a file is checked: toJson and decode
// both walk this list, so no setting can be written and not read back.
constexpr std::tuple settingsFields{
    SettingsField{"launchAtLogin", &Settings::launchAtLogin},
    SettingsField{"use24HourClock", &Settings::use24HourClock},
    SettingsField{"showInDock", &Settings::showInDock},
    SettingsField{"showNextAlarmInMenuBar", &Settings::showNextAlarmInMenuBar},
    SettingsField{"soundEffects", &Settings::soundEffects},
    SettingsField{"companionVoice", &Settings::companionVoice},
    SettingsField{"enforceVolumeFloor", &Settings::enforceVolumeFloor},
    SettingsField{"volumeFloor", &Settings::volumeFloor},
    SettingsField{"unmuteOnAlarm", &Settings::unmuteOnAlarm},
    SettingsField{"wakeMacFromSleep", &Settings::wakeMacFromSleep},
    SettingsField{"wakeLeadMinutes", &Settings::wakeLeadMinutes},
    SettingsField{"awakeLeadHours", &Settings::awakeLeadHours},
    SettingsField{"ringLimitMinutes", &Settings::ringLimitMinutes},
    SettingsField{"keepAwakeWhileRinging", &Settings::keepAwakeWhileRinging},
    SettingsField{"lidGuardEnabled", &Settings::lidGuardEnabled},
    SettingsField{"overnightGuardEnabled", &Settings::overnightGuardEnabled},
    SettingsField{"overnightGuardLeadHours", &Settings::overnightGuardLeadHours},
    SettingsField{"sunriseEnabled", &Settings::sunriseEnabled},
    SettingsField{"showWeather", &Settings::showWeather},
    SettingsField{"useFahrenheit", &Settings::useFahrenheit},
    SettingsField{"idleGuard", &Settings::idleGuard},
    SettingsField{"hasCompletedOnboarding", &Settings::hasCompletedOnboarding},
};

template <typename Visit>
void forEachSettingsField(Visit&& visit)
{
    std::apply([&](const auto&... field) { (visit(field), ...); }, settingsFields);
}

nlohmann::json storedSetting(bool value)
{
    return value;
}

nlohmann::json storedSetting(std::int64_t value)
{
    return value;
}

nlohmann::json storedSetting(UnitLevel level)
{
    return level.value();
}

nlohmann::json storedSetting(const IdleGuardConfig& config)
{
    return toJson(config);
}

template <typename T>
void writeSetting(nlohmann::json& object, std::string_view key, const T& value)
{
    object[std::string(key)] = storedSetting(value);
}

template <typename T>
void writeSetting(nlohmann::json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        writeSetting(object, key, *value);
}

template <typename T>
void readSetting(json::ObjectReader& reader, std::string_view key, T& out)
{
    reader.required(key, out);
}

template <typename T>
void readSetting(json::ObjectReader& reader, std::string_view key, std::optional<T>& out)
{
    reader.optional(key, out);
}

void keepOfferedRanges(Settings& settings)
{
    Settings::wakeLeadMinutesRange.clampIn(settings.wakeLeadMinutes);
    Settings::awakeLeadHoursRange.clampIn(settings.awakeLeadHours);
    Settings::ringLimitMinutesRange.clampIn(settings.ringLimitMinutes);
    Settings::overnightGuardLeadHoursRange.clampIn(settings.overnightGuardLeadHours);
}

} // namespace

nlohmann::json toJson(const Settings& settings)
{
    nlohmann::json object = nlohmann::json::object();
    forEachSettingsField([&](const auto& field) { writeSetting(object, field.key, settings.*field.member); });
    return object;
}

Status decode(const nlohmann::json& value, Settings& out, std::string_view path)
{
    Settings settings;
    auto reader = json::ObjectReader::open(value, path);
    forEachSettingsField([&](const auto& field) { readSetting(reader, field.key, settings.*field.member); });
    if (reader.ok()) {
        keepOfferedRanges(settings);
        out = std::move(settings);
    }
    return reader.status();
}

} // namespace quellora
