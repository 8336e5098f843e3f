/*
 * Passes each change to the store as a small edit function, which the store runs on its settings
 * before it writes them. Values that need a range are clamped before the edit is made, so the edit
 * itself only assigns. Calls to the shell, the sounds and the guard come after the store call,
 * because they act on what is stored by then. The writer owns none of its services: the store and
 * the sounds must outlive it, and the guard and the shell may be null.
 */
#include "core/settings/SettingsWriter.h"

#include "core/ports/EffectSounds.h"
#include "core/ports/IdleGuardControl.h"

#include <algorithm>
#include <utility>

namespace quellora {

namespace {

constexpr float soundsOnVolume = 1.0f;
constexpr float companionVoiceVolume = 0.8f;

} // namespace

SettingsWriter::SettingsWriter(Services services) : m_services(services) {}

void SettingsWriter::write(const std::function<void(Settings&)>& edit)
{
    m_services.store.changeSettings(edit);
}

// Edits a copy, which starts from the defaults when nothing is stored yet, and then puts the copy
// back in one change. The store must run its edit before returning, as the lambda holds the local
// copy by reference.
void SettingsWriter::writeIdleGuard(const IdleGuardEdit& edit)
{
    IdleGuardConfig config = m_services.store.settings().idleGuardConfig();
    edit(config);
    // The whole configuration, so that from now on it is stored, defaults included.
    m_services.store.changeSettings([&config](Settings& settings) { settings.idleGuard = config; });
    // Comes after the write so that the tick finds the new configuration. It is left out when the
    // guard reports that it is ticking already.
    if (m_services.idleGuard && !m_services.idleGuard->isTicking())
        m_services.idleGuard->tick();
}

// The member pointer lets one method serve any plain bool of Settings. An optional field such as
// overnightGuardEnabled doesn't fit the type and has to go through write.
void SettingsWriter::setSchedulingSwitch(BoolField field, bool on)
{
    write([field, on](Settings& settings) { settings.*field = on; });
}

void SettingsWriter::setLaunchAtLogin(bool on)
{
    write([on](Settings& settings) { settings.launchAtLogin = on; });
}

void SettingsWriter::setShowInDock(bool on)
{
    // Stored first: applyTaskbarPresence gets no argument, so the new value can reach it only
    // through the settings.
    write([on](Settings& settings) { settings.showInDock = on; });
    if (m_services.shell)
        m_services.shell->applyTaskbarPresence();
}

void SettingsWriter::setShowNextAlarmInMenuBar(bool on)
{
    write([on](Settings& settings) { settings.showNextAlarmInMenuBar = on; });
    if (m_services.shell)
        m_services.shell->refreshStatusTitle();
}

void SettingsWriter::setSoundEffects(bool on)
{
    write([on](Settings& settings) { settings.soundEffects = on; });
    // Turning the sounds on plays one as a sample; turning them off stays silent.
    if (on)
        m_services.sounds.play(AppSound::on, soundsOnVolume);
}

void SettingsWriter::setCompanionVoice(bool on)
{
    write([on](Settings& settings) { settings.companionVoice = on; });
    if (on)
        m_services.sounds.play(AppSound::happy, companionVoiceVolume);
}

void SettingsWriter::setAwakeLeadHours(std::int64_t hours)
{
    const auto lead = Settings::awakeLeadHoursRange.clamp(hours);
    write([lead](Settings& settings) { settings.awakeLeadHours = lead; });
}

void SettingsWriter::setVolumeFloor(double fraction)
{
    write([fraction](Settings& settings) { settings.volumeFloor = fraction; });
}

void SettingsWriter::setRingLimitMinutes(std::int64_t minutes)
{
    const auto limit = Settings::ringLimitMinutesRange.clamp(minutes);
    write([limit](Settings& settings) { settings.ringLimitMinutes = limit; });
}

void SettingsWriter::setIdleGuardEnabled(bool on)
{
    // The id is copied out before the write. With no alarms the guard is still stored as on, with
    // no alarm picked.
    const auto& alarms = m_services.store.alarms();
    const std::optional<Uuid> firstAlarm = alarms.empty() ? std::nullopt : std::optional<Uuid>(alarms.front().id);
    writeIdleGuard([on, &firstAlarm](IdleGuardConfig& config) {
        config.isEnabled = on;
        // Off keeps the pick, so on again restores the previous set-up.
        if (on && !config.alarmID)
            config.alarmID = firstAlarm;
    });
}

void SettingsWriter::setIdleGuardAlarm(std::optional<Uuid> alarmId)
{
    writeIdleGuard([&alarmId](IdleGuardConfig& config) { config.alarmID = alarmId; });
}

void SettingsWriter::setIdleGuardThreshold(std::int64_t minutes)
{
    const auto threshold = IdleGuardConfig::thresholdMinutesRange.clamp(minutes);
    writeIdleGuard([threshold](IdleGuardConfig& config) { config.thresholdMinutes = threshold; });
}

void SettingsWriter::setIdleGuardDays(WeekdaySet days)
{
    // Moving the days out is right only because writeIdleGuard runs the edit exactly once; a
    // second run would find a moved-from set.
    writeIdleGuard([&days](IdleGuardConfig& config) { config.days = std::move(days); });
}

// Hour and minute go in with one edit, so the guard never sees the new hour with the old minute.
// Each is clamped by itself: 24:75 becomes 23:59, but 24:00 becomes 23:00.
void SettingsWriter::setIdleGuardStart(std::int64_t hour, std::int64_t minute)
{
    hour = std::clamp<std::int64_t>(hour, 0, 23);
    minute = std::clamp<std::int64_t>(minute, 0, 59);
    writeIdleGuard([hour, minute](IdleGuardConfig& config) {
        config.startHour = hour;
        config.startMinute = minute;
    });
}

// The end is not compared with the start, so 22:00 to 06:00 is stored as given.
void SettingsWriter::setIdleGuardEnd(std::int64_t hour, std::int64_t minute)
{
    hour = std::clamp<std::int64_t>(hour, 0, 23);
    minute = std::clamp<std::int64_t>(minute, 0, 59);
    writeIdleGuard([hour, minute](IdleGuardConfig& config) {
        config.endHour = hour;
        config.endMinute = minute;
    });
}

void SettingsWriter::setIdleGuardRingLimit(std::int64_t minutes)
{
    const auto limit = IdleGuardConfig::ringLimitMinutesRange.clamp(minutes);
    writeIdleGuard([limit](IdleGuardConfig& config) { config.ringLimitMinutes = limit; });
}

void SettingsWriter::setIdleGuardKeepAwake(bool on)
{
    writeIdleGuard([on](IdleGuardConfig& config) { config.keepAwakeWhileWatching = on; });
}

} // namespace quellora
