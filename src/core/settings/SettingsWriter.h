#pragma once

#include "core/model/IdleGuardConfig.h"
#include "core/model/Settings.h"
#include "core/settings/SettingsPorts.h"
#include "core/util/Uuid.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quellora {

class EffectSounds;
class IdleGuardControl;

// Every change the settings screen makes, stored at once (there is no draft)
// along one of two paths: a plain write, and the Idle Guard write, which
// stores the whole configuration and has the guard look again. Some plain
// writes carry an effect of their own. The alarm engine follows the stored
// settings by itself. Main thread only.
class SettingsWriter {
public:
    struct Services {
        SettingsStore& store;
        EffectSounds& sounds;
        // Null until the guard runs, and in modes without one.
        IdleGuardControl* idleGuard = nullptr;
        SettingsShell* shell = nullptr;
    };

    using BoolField = bool Settings::*;
    using IdleGuardEdit = std::function<void(IdleGuardConfig&)>;

    explicit SettingsWriter(Services services);

    void setIdleGuardControl(IdleGuardControl* idleGuard) { m_services.idleGuard = idleGuard; }
    void setShell(SettingsShell* shell) { m_services.shell = shell; }

    const Settings& settings() const { return m_services.store.settings(); }

    // The write paths.
    void write(const std::function<void(Settings&)>& edit);
    void writeIdleGuard(const IdleGuardEdit& edit);

    // A switch bound to a plain Bool field that the schedule reads.
    void setSchedulingSwitch(BoolField field, bool on);

    // General.
    // The engine follows the stored value: on writes the launch agent with the
    // overnight lead, off removes it.
    void setLaunchAtLogin(bool on);
    void setShowInDock(bool on);
    void setShowNextAlarmInMenuBar(bool on);
    void setSoundEffects(bool on);
    void setCompanionVoice(bool on);

    // Never Miss It.
    void setAwakeLeadHours(std::int64_t hours); // kept within 1...16
    void setVolumeFloor(double fraction);
    void setRingLimitMinutes(std::int64_t minutes); // stored even when it is the default

    // Idle Guard.
    // On without an alarm picks the first alarm, when there is one.
    void setIdleGuardEnabled(bool on);
    void setIdleGuardAlarm(std::optional<Uuid> alarmId);
    void setIdleGuardThreshold(std::int64_t minutes); // kept within 5...240
    void setIdleGuardDays(WeekdaySet days);
    void setIdleGuardStart(std::int64_t hour, std::int64_t minute);
    void setIdleGuardEnd(std::int64_t hour, std::int64_t minute);
    void setIdleGuardRingLimit(std::int64_t minutes); // stored even when it is the default
    void setIdleGuardKeepAwake(bool on);

private:
    Services m_services;
};

} // namespace quellora
