/*
 * Keeps the hardware wake and the keep-awake hold in step with the next alarm date. The
 * scheduler's date arrives through nextFireChanged and is stored in m_nextFire; refresh then plans
 * the wake and refreshPreAlarmHold takes or releases the hold. Both stand back while
 * followUpOwnsHolds is true. settingsChanged runs the same refresh, then compares the settings
 * with the remembered ones to decide whether the launch agent needs work.
 */
#include "core/engine/UpcomingAlarm.h"

#include "core/engine/EngineContext.h"
#include "core/engine/EngineStore.h"
#include "core/ports/LaunchAgent.h"
#include "core/ports/LidGuard.h"
#include "core/ports/PowerManager.h"

#include <chrono>

namespace quellora {

namespace {

// Folds the switch and the hours into one value, absent when the guard is off, so a single
// comparison notices a change of either.
std::optional<std::int64_t> overnightLead(const Settings& settings)
{
    if (!settings.effectiveOvernightGuardEnabled())
        return std::nullopt;
    return settings.effectiveOvernightGuardLeadHours();
}

} // namespace

UpcomingAlarm::UpcomingAlarm(EngineContext& context)
    : m_context(context)
    , m_launchAtLogin(context.settings().launchAtLogin)
    , m_overnightLeadHours(overnightLead(context.settings()))
{
}

bool UpcomingAlarm::followUpOwnsHolds() const
{
    return m_context.session() || m_context.isAwakeCheckPending() || m_context.isSnoozePending();
}

void UpcomingAlarm::nextFireChanged(std::optional<TimePoint> date)
{
    if (m_nextFire != date) {
        m_nextFire = date;
        m_context.changed.notify();
    }
    if (m_context.late.lidGuard)
        m_context.late.lidGuard->refreshOvernightSchedule(date);
    // Runs even when the date is the same, because the hold also depends on how near the alarm has
    // come.
    refresh();
}

void UpcomingAlarm::refresh()
{
    if (followUpOwnsHolds())
        return;
    auto& power = m_context.services.power;
    const auto& settings = m_context.settings();
    if (!m_nextFire) {
        power.cancelScheduledWakes();
        power.releasePreFireHold();
        m_plannedWakeFor.reset();
        return;
    }
    if (!settings.wakeMacFromSleep) {
        // A wake asked for while the setting was on would still wake the
        // computer after the user turned it off.
        if (m_plannedWakeFor) {
            power.cancelScheduledWakes();
            m_plannedWakeFor.reset();
        }
    } else if (m_nextFire != m_plannedWakeFor) {
        // The wake for the earlier date goes first, or it would stay beside the new one. For an
        // alarm at 7:00 and a lead of 5 minutes the wake is set for 6:55.
        power.cancelScheduledWakes();
        power.scheduleWake(*m_nextFire - std::chrono::minutes(settings.effectiveWakeLeadMinutes()));
        m_plannedWakeFor = m_nextFire;
    }
    refreshPreAlarmHold();
}

void UpcomingAlarm::refreshPreAlarmHold()
{
    if (followUpOwnsHolds())
        return;
    const auto& settings = m_context.settings();
    const Millis window = settings.wakeMacFromSleep ? Millis(std::chrono::hours(settings.effectiveAwakeLeadHours()))
                                                    : holdWithoutHardwareWake;
    auto& power = m_context.services.power;
    // With a lead of 2 hours an alarm at 7:00 is held for from 5:00, and without the hardware wake
    // from 6:45. A date already past gives a negative difference, so the hold stays until the next
    // date arrives.
    if (m_nextFire && *m_nextFire - m_context.services.clock.now() <= window)
        power.preventSleepUntilAlarm();
    else
        power.releasePreFireHold();
}

std::optional<TimePoint> UpcomingAlarm::awakeHoldStart() const
{
    const auto& settings = m_context.settings();
    if (!settings.wakeMacFromSleep || !m_nextFire)
        return std::nullopt;
    return *m_nextFire - std::chrono::hours(settings.effectiveAwakeLeadHours());
}

void UpcomingAlarm::syncLaunchAgentSchedule()
{
    const auto& settings = m_context.settings();
    if (!settings.launchAtLogin)
        return;
    LaunchAgentSchedule schedule;
    schedule.alarms = m_context.services.store.alarms();
    schedule.overnightLeadHours = overnightLead(settings);
    m_context.services.launchAgent.sync(std::move(schedule));
}

bool UpcomingAlarm::settingsChanged()
{
    refresh();
    const auto& settings = m_context.settings();
    const auto lead = overnightLead(settings);
    const bool launchAtLoginChanged = settings.launchAtLogin != m_launchAtLogin;
    const bool leadChanged = lead != m_overnightLeadHours;
    // Remembered before acting, since the branches below return early and the next call must
    // compare with these values.
    m_launchAtLogin = settings.launchAtLogin;
    m_overnightLeadHours = lead;
    if (launchAtLoginChanged && !settings.launchAtLogin) {
        m_context.services.launchAgent.uninstall();
        return true;
    }
    // An agent whose last rewrite failed is behind whatever the user did
    // since: any change is the chance to write it again.
    if (launchAtLoginChanged || leadChanged || m_context.services.launchAgent.syncFailed()) {
        syncLaunchAgentSchedule();
        return true;
    }
    return false;
}

} // namespace quellora
