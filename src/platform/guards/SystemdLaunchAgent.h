#pragma once

#include "core/guards/SerialLaunchAgent.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"
#include "platform/guards/SystemdUserUnits.h"

#include <functional>

namespace quellora::platform {

// The launch agent as systemd user units. The calendar entries are worked out
// when the units are written, against the clock and the user's calendar of
// that moment, so the clock changes they allow for are those of the coming
// year as of the write.
class SystemdLaunchAgent final : public LaunchAgent {
public:
    using CalendarSource = std::function<Calendar()>;

    SystemdLaunchAgent(const Clock& clock, CalendarSource calendar,
                       SystemdUserUnits::Setup setup = SystemdUserUnits::userSetup());

    void sync(LaunchAgentSchedule schedule) override { m_serial.sync(std::move(schedule)); }
    void uninstall() override { m_serial.uninstall(); }
    bool syncFailed() const override { return m_serial.syncFailed(); }
    // Blocks until every sync and uninstall asked for so far is done.
    void waitUntilIdle() { m_serial.waitUntilIdle(); }

private:
    const Clock& m_clock;
    CalendarSource m_calendar;
    SystemdUserUnits m_units;
    // Last, so its worker has stopped before what it uses goes away.
    SerialLaunchAgent m_serial;
};

} // namespace quellora::platform
