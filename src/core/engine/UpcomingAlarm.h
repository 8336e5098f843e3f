#pragma once

#include "core/ports/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace quellora {

class EngineContext;

// Between rings: follows the next alarm with the hardware wake before it,
// the keep-awake hold in the hours before it, the lid guard's overnight
// schedule and the launch agent's copy of the alarms.
class UpcomingAlarm {
public:
    static constexpr Millis holdWithoutHardwareWake = std::chrono::minutes(15);

    explicit UpcomingAlarm(EngineContext& context);

    std::optional<TimePoint> nextFire() const { return m_nextFire; }
    // When the keep-awake hold before the next alarm begins, as shown to the user.
    std::optional<TimePoint> awakeHoldStart() const;

    // The scheduler's next fire date changed (absent: no alarm ahead).
    void nextFireChanged(std::optional<TimePoint> date);
    // Brings the wake and hold up to date once no flow needs them.
    void refresh();
    void refreshPreAlarmHold();
    void syncLaunchAgentSchedule();
    // The user changed a setting: the hardware wake follows "wake from sleep",
    // and the launch agent follows launch at login and the overnight lead, or
    // is written again when its last write failed. True when the launch agent
    // was rewritten or removed.
    bool settingsChanged();

private:
    // A flow on screen, a pending snooze or wake-up check owns the holds and
    // wakes; cancelling them here would take the snooze's own hardware wake.
    bool followUpOwnsHolds() const;

    EngineContext& m_context;
    std::optional<TimePoint> m_nextFire;
    std::optional<TimePoint> m_plannedWakeFor;
    // What the launch agent was last set up from, to act only on a change.
    bool m_launchAtLogin;
    std::optional<std::int64_t> m_overnightLeadHours;
};

} // namespace quellora
