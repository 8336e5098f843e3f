/*
 * Joins a serial worker to the systemd user units: its first callback works out the calendar
 * entries for a schedule and installs them, its second removes the units.
 */
#include "platform/guards/SystemdLaunchAgent.h"

#include "core/guards/LaunchCalendar.h"

namespace quellora::platform {

SystemdLaunchAgent::SystemdLaunchAgent(const Clock& clock, CalendarSource calendar, SystemdUserUnits::Setup setup)
    : m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_units(std::move(setup))
    , m_serial(
          [this](const LaunchAgentSchedule& schedule) {
              auto entries = calendarEntries(schedule.alarms, schedule.overnightLeadHours);
              const auto corrections =
                  clockChangeEntries(schedule.alarms, schedule.overnightLeadHours, m_clock.now(), m_calendar());
              // Corrections join the regular entries, so one timer carries both.
              entries.insert(entries.end(), corrections.begin(), corrections.end());
              return m_units.install(entries);
          },
          [this] { m_units.uninstall(); })
{
}

} // namespace quellora::platform
