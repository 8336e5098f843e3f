/*
 * Applies the choices of the first-run walk to the stored settings, the Idle Guard, the lid guard
 * and the login agent. Each step stores its settings before it calls the service concerned. Edits
 * made through changeIdleGuard survive finish, because both start from the stored configuration
 * and change only their own part of it.
 */
#include "core/onboarding/OnboardingFinish.h"

#include "core/ports/IdleGuardControl.h"
#include "core/ports/LaunchAgent.h"
#include "core/store/AppState.h"
#include "core/time/Calendar.h"

namespace quellora::onboarding {

ClockReading guardTimeToday(const Calendar& calendar, TimePoint now, std::int64_t hour, std::int64_t minute)
{
    const auto moment = calendar.timeOnDay(now, 0, hour, minute);
    const DateComponents local = calendar.components(moment.value_or(now));
    return {local.hour, local.minute};
}

IdleGuardConfig OnboardingFinish::idleGuardConfig() const
{
    return m_services.state.settings().idleGuardConfig();
}

void OnboardingFinish::changeIdleGuard(const std::function<void(IdleGuardConfig&)>& edit)
{
    m_services.state.changeSettings([&edit](Settings& settings) {
        IdleGuardConfig config = settings.idleGuardConfig();
        // The switch is saved around the edit, so a callback that sets isEnabled has no effect on
        // it.
        const bool enabled = config.isEnabled;
        edit(config);
        config.isEnabled = enabled;
        settings.idleGuard = config;
    });
    tickIdleGuard();
}

void OnboardingFinish::tickIdleGuard()
{
    // A change made while a tick is in progress does not start another inside it.
    if (m_services.idleGuard && !m_services.idleGuard->isTicking())
        m_services.idleGuard->tick();
}

void OnboardingFinish::finish(const OnboardingFlow& flow, bool createAlarm)
{
    AppState& state = m_services.state;
    state.changeSettings([&flow](Settings& settings) {
        settings.hasCompletedOnboarding = true;
        settings.launchAtLogin = flow.launchAtLogin;
    });

    if (flow.idleGuard) {
        state.changeSettings([](Settings& settings) {
            IdleGuardConfig config = settings.idleGuardConfig();
            config.isEnabled = true;
            settings.idleGuard = config;
        });
        tickIdleGuard();
    }

    // Standard stores false for the overnight guard and hard stores true. Without a lid, or with
    // the level off, this step leaves the stored choice alone.
    if (flow.hasLid() && flow.escapeLevel != AntiEscapeLevel::off) {
        const bool overnight = flow.escapeLevel == AntiEscapeLevel::hard;
        state.changeSettings([overnight](Settings& settings) { settings.overnightGuardEnabled = overnight; });
        if (m_services.enableLidGuard)
            m_services.enableLidGuard();
    }

    // The login choice decides the agent either way: a program started at
    // this launch must not stay registered for the next login when the user
    // said no.
    if (flow.launchAtLogin) {
        // Read after the lid step, which may have just changed the overnight choice that decides
        // whether the schedule gets a lead time.
        const Settings& settings = state.settings();
        LaunchAgentSchedule schedule;
        schedule.alarms = state.alarms();
        if (settings.effectiveOvernightGuardEnabled())
            schedule.overnightLeadHours = settings.effectiveOvernightGuardLeadHours();
        m_services.launchAgent.sync(std::move(schedule));
    } else {
        m_services.launchAgent.uninstall();
    }

    if (createAlarm && m_services.openNewAlarm)
        m_services.openNewAlarm();
}

} // namespace quellora::onboarding
