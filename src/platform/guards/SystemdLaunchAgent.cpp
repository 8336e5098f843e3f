#include "platform/guards/SystemdLaunchAgent.h"

#include "core/guards/LaunchCalendar.h"

namespace quellora::platform {

SystemdLaunchAgent::SystemdLaunchAgent(const Clock& clock, CalendarSource calendar, SystemdUserUnits::Setup setup)
    : m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_units(std::move(setup))
    , m_serial(
          [this](const LaunchAgentSchedule& schedule) {
              m_units.install(
                  launchCalendarEntries(schedule.alarms, schedule.overnightLeadHours, m_clock.now(), m_calendar()));
          },
          [this] { m_units.uninstall(); })
{
}

} // namespace quellora::platform
