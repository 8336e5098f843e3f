#pragma once

#include "core/ports/Clock.h"

#include <QDBusConnection>

#include <vector>

namespace quellora::platform {

// Wakes of the computer from sleep at a given moment: through KDE's power
// daemon where it runs (no privilege needed), else through a real-time alarm
// timer of this process (needs CAP_WAKE_ALARM), which lasts while the
// program runs.
class HardwareWakes {
public:
    explicit HardwareWakes(QDBusConnection sessionBus);
    ~HardwareWakes();
    HardwareWakes(const HardwareWakes&) = delete;
    HardwareWakes& operator=(const HardwareWakes&) = delete;

    // False, after one log line, when neither way accepts the wake.
    bool schedule(TimePoint moment);
    void cancelAll();

    std::size_t pendingAlarmTimers() const { return m_alarmTimers.size(); }

private:
    bool scheduleWithPowerDevil(TimePoint moment);
    // 0, or the errno of the refusal.
    int scheduleAlarmTimer(TimePoint moment);
    void closeExpiredAlarmTimers();

    QDBusConnection m_bus;
    std::vector<uint> m_powerDevilCookies;
    std::vector<int> m_alarmTimers;
};

} // namespace quellora::platform
