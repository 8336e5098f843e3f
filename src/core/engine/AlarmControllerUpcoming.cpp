// Between rings: the hardware wake and the keep-awake hold for the next
// alarm, the launch agent's schedule; and the editor's preview of a ring.
#include "core/engine/AlarmController.h"

#include "core/ports/AlarmAudio.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/LaunchAgent.h"
#include "core/ports/LidGuard.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"

namespace quellora {

namespace {

constexpr Millis hours(std::int64_t count)
{
    return Millis(count * 3600 * 1000);
}

constexpr Millis preAlarmWindowWithoutHardwareWake{900'000};

} // namespace

void AlarmController::handleUpcoming(std::optional<TimePoint> date)
{
    if (m_nextFire != date) {
        m_nextFire = date;
        changed.notify();
    }
    if (m_lidGuard)
        m_lidGuard->refreshOvernightSchedule(date);
    // Left alone while a flow is up; re-run once it has ended. A snooze counts
    // as part of its ring: cancelling the scheduled wakes here would take the
    // snooze's own hardware wake with them, and its ring would wait for the
    // user to wake the computer.
    if (m_session || m_awakeCheckPending || isSnoozePending())
        return;
    if (!date) {
        m_power.cancelScheduledWakes();
        m_power.releasePreFireHold();
        m_plannedWakeFor.reset();
        return;
    }
    if (settings().wakeMacFromSleep && date != m_plannedWakeFor) {
        m_power.cancelScheduledWakes();
        m_power.scheduleWake(*date - Millis(settings().effectiveWakeLeadMinutes() * 60 * 1000));
        m_plannedWakeFor = date;
    }
    refreshPreAlarmHold();
}

void AlarmController::refreshPreAlarmHold()
{
    if (m_session || m_awakeCheckPending || isSnoozePending())
        return;
    const auto window =
        settings().wakeMacFromSleep ? hours(settings().effectiveAwakeLeadHours()) : preAlarmWindowWithoutHardwareWake;
    if (m_nextFire && *m_nextFire - m_clock.now() <= window)
        m_power.preventSleepUntilAlarm();
    else
        m_power.releasePreFireHold();
}

std::optional<TimePoint> AlarmController::awakeHoldStart() const
{
    if (!settings().wakeMacFromSleep || !m_nextFire)
        return std::nullopt;
    return *m_nextFire - hours(settings().effectiveAwakeLeadHours());
}

void AlarmController::syncLaunchAgentSchedule()
{
    const auto& current = settings();
    if (!current.launchAtLogin)
        return;
    LaunchAgentSchedule schedule;
    schedule.alarms = m_store.alarms();
    if (current.effectiveOvernightGuardEnabled())
        schedule.overnightLeadHours = current.effectiveOvernightGuardLeadHours();
    m_launchAgent.sync(std::move(schedule));
}

void AlarmController::preview(const Alarm& alarm)
{
    if (m_session)
        return;
    auto session = std::make_shared<RingingSession>(alarm, static_cast<int>(alarm.missionDifficulty),
                                                    Phase::ringing, alarm.missionList(), true, Trigger::scheduled,
                                                    m_sounds);
    m_sounds.resetAnswerChimes();
    const auto alive = m_lifetime.weak();
    const WeakSession weak = session;
    auto endIfCurrent = [this, alive, weak] {
        if (alive.lock() && isCurrent(weak))
            endPreview();
    };
    session->onSolved = [endIfCurrent, sounds = &m_sounds](MissionOutcome) {
        endIfCurrent();
        sounds->play(AppSound::sunrise, 1.0f);
    };
    session->onExit = endIfCurrent;
    session->onSnooze = endIfCurrent;
    setSession(session);
    showRingWindows(session, false);
    const bool video = beginVideo(alarm, session);
    const bool loud = alarm.extraLoud;
    m_audio.start(alarm.sound, loud, video && !loud ? 0.0f : static_cast<float>(alarm.volume));
    startInactivityWatch(alarm, loud);
}

void AlarmController::endPreview()
{
    stopInactivityWatch();
    stopRamp();
    m_ringLimitTimer.reset();
    m_audio.stop();
    m_volumeGuardTimer.reset();
    m_ringingWC.dismiss();
    clearSession();
}

} // namespace quellora
