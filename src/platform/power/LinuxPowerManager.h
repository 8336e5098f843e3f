#pragma once

#include "core/ports/PowerManager.h"
#include "platform/power/DisplayWake.h"
#include "platform/power/HardwareWakes.h"
#include "platform/power/KeepAwakeHold.h"

#include <QDBusConnection>

#include <functional>

namespace quellora::platform {

// The ring controller's keep-awake holds and hardware wakes: logind on the
// system bus, the desktop's services on the session bus. Before a ring only
// sleep is held, so the screen still blanks and locks overnight; while a
// ring is on screen idle is held too.
class LinuxPowerManager final : public PowerManager {
public:
    explicit LinuxPowerManager(QDBusConnection systemBus = QDBusConnection::systemBus(),
                               QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                               RetryDelays retryDelays = {});

    void preventSleepUntilAlarm() override;
    void releasePreFireHold() override;
    void holdAwakeForRinging() override;
    void releaseRingingHold() override;
    bool scheduleWake(TimePoint moment) override;
    void cancelScheduledWakes() override;

    // Told when the ringing hold is taken (true) or released, for what keeps
    // the display awake besides it.
    std::function<void(bool)> onRingingHold;

    const KeepAwakeHold& preFireHold() const { return m_preFire; }
    const KeepAwakeHold& ringingHold() const { return m_ringing; }
    const DisplayWake& displayWake() const { return m_displayWake; }

private:
    KeepAwakeHold m_preFire;
    KeepAwakeHold m_ringing;
    HardwareWakes m_wakes;
    DisplayWake m_displayWake;
};

} // namespace quellora::platform
