#pragma once

#include "core/ports/PowerManager.h"
#include "platform/power/HardwareWakes.h"
#include "platform/power/KeepAwakeHold.h"

#include <QDBusConnection>

namespace quellora::platform {

// The ring controller's keep-awake holds and hardware wakes: logind on the
// system bus, the desktop's services on the session bus.
class LinuxPowerManager final : public PowerManager {
public:
    explicit LinuxPowerManager(QDBusConnection systemBus = QDBusConnection::systemBus(),
                               QDBusConnection sessionBus = QDBusConnection::sessionBus());

    void preventSleepUntilAlarm() override;
    void releasePreFireHold() override;
    void holdAwakeForRinging() override;
    void releaseRingingHold() override;
    bool scheduleWake(TimePoint moment) override;
    void cancelScheduledWakes() override;

    const KeepAwakeHold& preFireHold() const { return m_preFire; }
    const KeepAwakeHold& ringingHold() const { return m_ringing; }

private:
    QDBusConnection m_sessionBus;
    KeepAwakeHold m_preFire;
    KeepAwakeHold m_ringing;
    HardwareWakes m_wakes;
};

} // namespace quellora::platform
