// The checks after a ring: the hardcore check (five active minutes at the
// computer, a minute of idleness rings again) and the awake check (a
// confirmation five minutes after the good-morning screen closed).
#include "core/engine/AlarmController.h"

#include "core/model/AlarmSound.h"
#include "core/ports/AlarmAudio.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/HardcoreCheckWindowController.h"
#include "core/ports/IdleTime.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quellora {

namespace {

double secondsOf(Millis span)
{
    return std::chrono::duration<double>(span).count();
}

constexpr float awakeCheckVolume = 0.6f;

} // namespace

// A fixed chime, so the check does not sound like the alarm it belongs to, whatever sound that
// alarm has.
AlarmSound AlarmController::awakeCheckChime()
{
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::synth;
    sound.tone = SynthTone::chimes;
    return sound;
}

// Sets up the check's state, its window, the input monitors and a one-second tick. The tick
// decides the outcome: too long idle leads to failHardcoreCheck, the full duration to
// completeHardcoreCheck.
void AlarmController::startHardcoreCheck(const Alarm& alarm)
{
    if (m_session) {
        // Another flow is on screen (a ring that fell due meanwhile): the
        // check follows once it ends rather than being skipped.
        holdBack(HeldBack{HeldBack::Kind::hardcoreCheck, alarm, 0, m_checkTrigger, m_checkIdleMinutes, false,
                          std::nullopt});
        return;
    }
    startLidProtection();
    // Has to come before the assignments below, since it resets the same fields.
    cleanupHardcoreCheck(false);
    const auto now = m_clock.now();
    m_hardcoreAlarm = alarm;
    m_hardcoreStart = now;
    m_hardcoreLastActivity = now;
    // How long the system had already been idle when the check began; tickHardcoreCheck subtracts
    // it. It stays empty when no idle time is available.
    m_hardcoreSystemIdleBaseline = m_idleTime.seconds();
    m_power.preventSleepUntilAlarm();

    auto session = std::make_shared<RingingSession>(alarm, static_cast<int>(alarm.missionDifficulty),
                                                    Phase::hardcoreCheck, std::vector<MissionType>{MissionType::tap},
                                                    false, Trigger::scheduled, m_sounds);
    session->setHardcoreIdleRemainingSeconds(60);
    setSession(session);
    m_hardcoreWC.show(session);
    startHardcoreActivityMonitors();
    m_hardcoreTimer = m_timers.repeating(Millis(1000), guardedFor(session, [this](RingingSession& current) {
        tickHardcoreCheck(current);
    }));
    // The first tick runs at once, so the session has its progress and remaining time without
    // waiting a second.
    tickHardcoreCheck(*session);
}

// Either monitor may be refused. The check still works then, because tickHardcoreCheck also reads
// the system idle time.
void AlarmController::startHardcoreActivityMonitors()
{
    auto onInput = [this, alive = m_lifetime.weak()] {
        if (alive.lock())
            m_timers.post(guarded([this] { registerHardcoreActivity(); }));
    };
    if (auto global = m_input.addGlobalMonitor(CountedInput::anyActivity, onInput))
        m_hardcoreEventMonitors.push_back(std::move(*global));
    if (auto local = m_input.addLocalMonitor(CountedInput::anyActivity, onInput))
        m_hardcoreEventMonitors.push_back(std::move(*local));
}

void AlarmController::registerHardcoreActivity()
{
    // The call was posted, so the check may have ended in the meantime; input that arrives late is
    // ignored.
    if (m_session && m_session->phase() == Phase::hardcoreCheck)
        m_hardcoreLastActivity = m_clock.now();
}

// Measures idleness from the last input seen, or from the system idle time whenever that can be
// read, which then takes precedence.
void AlarmController::tickHardcoreCheck(RingingSession& session)
{
    if (session.phase() != Phase::hardcoreCheck || !m_hardcoreStart || !m_hardcoreLastActivity)
        return;
    const auto now = m_clock.now();
    double idle = secondsOf(now - *m_hardcoreLastActivity);
    if (const auto systemIdle = m_idleTime.seconds()) {
        // The baseline discounts idleness from before the check began. Once
        // the system idle time drops below it the user has moved, and from
        // then on every second of idleness counts.
        if (m_hardcoreSystemIdleBaseline && *systemIdle < *m_hardcoreSystemIdleBaseline)
            m_hardcoreSystemIdleBaseline.reset();
        // With a baseline of 20 s, a system idle time of 50 s counts as 30. After an input it may
        // read 3, which is below 20, so the baseline goes and a later reading of 25 counts in
        // full.
        idle = m_hardcoreSystemIdleBaseline ? *systemIdle - *m_hardcoreSystemIdleBaseline : *systemIdle;
        // Written back so that, if the next tick gets no system idle time, the count goes on from
        // the same point.
        m_hardcoreLastActivity = now - Millis(static_cast<std::int64_t>(std::llround(idle * 1000.0)));
    }
    // Tested before completion: a tick that finds both limits reached fails the check. The return
    // matters, as the check's session has been cleared by then.
    if (idle >= secondsOf(hardcoreIdleLimit)) {
        failHardcoreCheck();
        return;
    }
    const double elapsed = secondsOf(now - *m_hardcoreStart);
    session.setHardcoreElapsedSeconds(static_cast<int>(elapsed));
    session.setHardcoreProgress(std::min(elapsed / secondsOf(hardcoreDuration), 1.0));
    // Rounded up, so the countdown reaches 0 only at the limit itself: with a 60 s limit, 59.2 s
    // of idleness leaves 1.
    const double remaining = std::ceil(secondsOf(hardcoreIdleLimit) - idle);
    session.setHardcoreIdleRemainingSeconds(static_cast<int>(std::max(remaining, 0.0)));
    if (elapsed >= secondsOf(hardcoreDuration))
        completeHardcoreCheck();
}

void AlarmController::failHardcoreCheck()
{
    // Copied first, because the cleanup resets m_hardcoreAlarm and clearSession takes away the
    // session that serves as the fallback.
    std::optional<Alarm> alarm = m_hardcoreAlarm;
    if (!alarm && m_session)
        alarm = m_session->alarm();
    cleanupHardcoreCheck(false);
    clearSession();
    m_power.releasePreFireHold();
    if (alarm)
        fire(*alarm, 0, m_checkTrigger, m_checkIdleMinutes, true);
}

void AlarmController::completeHardcoreCheck()
{
    // Keeps the window up, so that finish() and the completed state set below still have it to act
    // on.
    cleanupHardcoreCheck(true);
    if (m_session) {
        m_session->setHardcoreProgress(1.0);
        m_session->setHardcoreCompleted(true);
    }
    m_hardcoreWC.finish();
    m_sounds.play(AppSound::up, 1.0f);
    clearSession();
    m_scheduler.rescan();
    m_power.releasePreFireHold();
    stopLidProtection();
    hideToMenuBar();
    tickIdleGuardUnlessTicking();
}

// Ends the check's timer, monitors and stored state; calling it with no check running does no harm
// to that state. With the start time gone, a tick that still comes in returns at once.
void AlarmController::cleanupHardcoreCheck(bool keepHUD)
{
    m_hardcoreTimer.reset();
    m_hardcoreStart.reset();
    m_hardcoreLastActivity.reset();
    m_hardcoreSystemIdleBaseline.reset();
    m_hardcoreAlarm.reset();
    m_hardcoreEventMonitors.clear();
    if (!keepHUD)
        m_hardcoreWC.dismiss();
}

// The wait before the question. The check counts as pending from here until presentAwakeCheck
// runs, and the alarm is captured by value to last that long.
void AlarmController::scheduleAwakeCheck(const Alarm& alarm)
{
    m_awakeCheckPending = true;
    m_power.preventSleepUntilAlarm();
    // Set for the same moment as the timer below, so that a sleeping Mac is woken for the
    // question.
    if (settings().wakeMacFromSleep)
        m_power.scheduleWake(m_clock.now() + awakeCheckInterval);
    m_awakeCheckTimer = m_timers.once(awakeCheckInterval, guarded([this, alarm] { presentAwakeCheck(alarm); }));
}

// Asks the user to confirm being awake, with a chime. The answer may take as long as the wait
// before it did, awakeCheckInterval; after that the alarm rings again.
void AlarmController::presentAwakeCheck(const Alarm& alarm)
{
    m_awakeCheckPending = false;
    if (m_session) {
        // Asked once the ring or check now on screen is over.
        holdBack(HeldBack{HeldBack::Kind::awakeCheck, alarm, 0, m_checkTrigger, m_checkIdleMinutes, false,
                          std::nullopt});
        return;
    }
    startLidProtection();
    ensureAudible();
    takeRingingHold();
    auto session = std::make_shared<RingingSession>(alarm, static_cast<int>(alarm.missionDifficulty),
                                                    Phase::awakeCheck, alarm.missionList(), false,
                                                    Trigger::scheduled, m_sounds);
    session->onAwakeConfirmed = guardedFor(session, [this](RingingSession&) { confirmAwake(); });
    setSession(session);
    showRingWindows(session, true);
    m_audio.start(awakeCheckChime(), false, awakeCheckVolume);
    startVolumeGuard();
    m_awakeCheckTimeout = m_timers.once(awakeCheckInterval, guardedFor(session, [this](RingingSession& current) {
        const Alarm ringAgain = current.alarm();
        escalateAwakeCheck(ringAgain);
    }));
}

// Undoes what scheduleAwakeCheck and presentAwakeCheck set up. The timeout goes first, so it
// cannot ring the alarm again after the confirmation.
void AlarmController::confirmAwake()
{
    m_awakeCheckTimeout.reset();
    m_audio.stop();
    m_volumeGuardTimer.reset();
    restoreSavedAudio();
    m_sounds.play(AppSound::up, 1.0f);
    m_power.releaseRingingHold();
    m_power.releasePreFireHold();
    m_ringingWC.dismiss();
    clearSession();
    m_scheduler.rescan();
    stopLidProtection();
    hideToMenuBar();
    tickIdleGuardUnlessTicking();
}

// Serves an unanswered awake check and an unanswered prayer. Unlike confirmAwake it leaves the
// saved audio and the lid protection as they are, since a ring follows at once.
void AlarmController::escalateAwakeCheck(const Alarm& alarm)
{
    m_awakeCheckTimeout.reset();
    m_audio.stop();
    m_volumeGuardTimer.reset();
    m_ringingWC.dismiss();
    // The old session goes before fire, so the new ring does not find the screen taken by the
    // check it replaces.
    clearSession();
    fire(alarm, 0, m_checkTrigger, m_checkIdleMinutes, true);
}

} // namespace quellora
