#include "core/model/Settings.h"

#include "core/json/JsonReader.h"

namespace quellora {

namespace {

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
    object["launchAtLogin"] = settings.launchAtLogin;
    object["use24HourClock"] = settings.use24HourClock;
    object["showInDock"] = settings.showInDock;
    if (settings.showNextAlarmInMenuBar)
        object["showNextAlarmInMenuBar"] = *settings.showNextAlarmInMenuBar;
    if (settings.soundEffects)
        object["soundEffects"] = *settings.soundEffects;
    if (settings.companionVoice)
        object["companionVoice"] = *settings.companionVoice;
    object["enforceVolumeFloor"] = settings.enforceVolumeFloor;
    object["volumeFloor"] = settings.volumeFloor.value();
    object["unmuteOnAlarm"] = settings.unmuteOnAlarm;
    object["wakeMacFromSleep"] = settings.wakeMacFromSleep;
    object["wakeLeadMinutes"] = settings.wakeLeadMinutes;
    if (settings.awakeLeadHours)
        object["awakeLeadHours"] = *settings.awakeLeadHours;
    if (settings.ringLimitMinutes)
        object["ringLimitMinutes"] = *settings.ringLimitMinutes;
    object["keepAwakeWhileRinging"] = settings.keepAwakeWhileRinging;
    if (settings.lidGuardEnabled)
        object["lidGuardEnabled"] = *settings.lidGuardEnabled;
    if (settings.overnightGuardEnabled)
        object["overnightGuardEnabled"] = *settings.overnightGuardEnabled;
    if (settings.overnightGuardLeadHours)
        object["overnightGuardLeadHours"] = *settings.overnightGuardLeadHours;
    object["sunriseEnabled"] = settings.sunriseEnabled;
    object["showWeather"] = settings.showWeather;
    object["useFahrenheit"] = settings.useFahrenheit;
    if (settings.idleGuard)
        object["idleGuard"] = toJson(*settings.idleGuard);
    object["hasCompletedOnboarding"] = settings.hasCompletedOnboarding;
    return object;
}

Status decode(const nlohmann::json& value, Settings& out, std::string_view path)
{
    Settings settings;
    // Read as a number and held to 0-1 on the way in.
    double volumeFloor = 0.0;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("launchAtLogin", settings.launchAtLogin)
        .required("use24HourClock", settings.use24HourClock)
        .required("showInDock", settings.showInDock)
        .optional("showNextAlarmInMenuBar", settings.showNextAlarmInMenuBar)
        .optional("soundEffects", settings.soundEffects)
        .optional("companionVoice", settings.companionVoice)
        .required("enforceVolumeFloor", settings.enforceVolumeFloor)
        .required("volumeFloor", volumeFloor)
        .required("unmuteOnAlarm", settings.unmuteOnAlarm)
        .required("wakeMacFromSleep", settings.wakeMacFromSleep)
        .required("wakeLeadMinutes", settings.wakeLeadMinutes)
        .optional("awakeLeadHours", settings.awakeLeadHours)
        .optional("ringLimitMinutes", settings.ringLimitMinutes)
        .required("keepAwakeWhileRinging", settings.keepAwakeWhileRinging)
        .optional("lidGuardEnabled", settings.lidGuardEnabled)
        .optional("overnightGuardEnabled", settings.overnightGuardEnabled)
        .optional("overnightGuardLeadHours", settings.overnightGuardLeadHours)
        .required("sunriseEnabled", settings.sunriseEnabled)
        .required("showWeather", settings.showWeather)
        .required("useFahrenheit", settings.useFahrenheit)
        .optional("idleGuard", settings.idleGuard)
        .required("hasCompletedOnboarding", settings.hasCompletedOnboarding);
    if (reader.ok()) {
        settings.volumeFloor = volumeFloor;
        keepOfferedRanges(settings);
        out = std::move(settings);
    }
    return reader.status();
}

} // namespace quellora
