// A ring survives sleep: the sound stops before the system sleeps, and after
// the wake the windows are rebuilt on the current displays and the sound comes
// back at the level the ring's phase calls for. A 2 s watch brings back a
// sound that stopped for any other reason.
#include "core/engine/AlarmController.h"

#include "core/model/AlarmSound.h"
#include "core/ports/AlarmAudio.h"
#include "core/ports/RingingWindowController.h"
#include "core/ports/SystemSleepEvents.h"

#include <algorithm>
#include <chrono>

namespace quellora {

namespace {

constexpr Millis wakeSettleDelay{800};
constexpr Millis sleptLongEnoughToEscalate{30'000};
constexpr float gentleStartVolume = 0.04f;
constexpr float awakeCheckVolume = 0.6f;

bool isAudiblePhase(RingingSession::Phase phase)
{
    using Phase = RingingSession::Phase;
    return phase == Phase::gentle || phase == Phase::ringing || phase == Phase::awakeCheck;
}

} // namespace

void AlarmController::installPowerObserversIfNeeded()
{
    if (m_powerObserversInstalled)
        return;
    m_powerObserversInstalled = true;
    m_systemSleepObserver = m_sleepEvents.willSleep.connect([this, alive = m_lifetime.weak()] {
        if (alive.lock())
            handleSystemWillSleep();
    });
    m_systemWakeObserver = m_sleepEvents.didWake.connect([this, alive = m_lifetime.weak()] {
        if (alive.lock())
            scheduleWakeRecovery();
    });
}

void AlarmController::startAudioHealthWatch()
{
    m_audioHealthWatchWanted = true;
    updateAudioHealthWatch();
}

// The watch only has something to look after while a flow is on screen; the
// rest of the day it stays off, so an idle program wakes up no more often
// than the scheduler's tick.
void AlarmController::updateAudioHealthWatch()
{
    if (!m_audioHealthWatchWanted || !m_session) {
        m_audioHealthTimer.reset();
        return;
    }
    if (m_audioHealthTimer.armed())
        return;
    m_audioHealthTimer = m_timers.repeating(
        Millis(2000),
        guarded([this] {
            const auto session = m_session;
            if (m_systemIsSleeping || !session || session->isPreview() || !isAudiblePhase(session->phase()))
                return;
            if (!m_audio.isHealthy())
                recoverAudio(session, false);
        }),
        Millis(300));
}

void AlarmController::handleSystemWillSleep()
{
    m_systemIsSleeping = true;
    ++m_powerTransitionGeneration;
    m_sleepBeganAt = m_clock.now();
    if (m_session && !m_session->isPreview() && isAudiblePhase(m_session->phase())) {
        stopRamp();
        m_audio.stop();
    }
}

void AlarmController::scheduleWakeRecovery()
{
    m_systemIsSleeping = false;
    const int generation = ++m_powerTransitionGeneration;
    m_wakeRecoveryTimer = m_timers.once(wakeSettleDelay, guarded([this, generation] {
        if (!m_systemIsSleeping && m_powerTransitionGeneration == generation)
            handleSystemDidWake();
    }));
}

void AlarmController::handleSystemDidWake()
{
    if (m_ringingWC.hasWindows()) {
        m_ringingWC.teardownWindows(true);
        m_ringingWC.buildWindows();
        m_ringingWC.raiseAll();
    }
    const auto session = m_session;
    if (session && !session->isPreview())
        recoverAudio(session, true);
    m_sleepBeganAt.reset();
    m_scheduler.rescan();
}

void AlarmController::recoverAudio(const std::shared_ptr<RingingSession>& session, bool force)
{
    if (m_recoveringAudio)
        return;
    if (!force && m_audio.isHealthy())
        return;
    // The prayer, the celebration and the hardcore check play no ring sound:
    // raising the output volume or taking the ringing hold there would leave
    // both behind, since nothing gives them back when those phases end.
    if (!isAudiblePhase(session->phase()))
        return;
    m_recoveringAudio = true;
    startLidProtection();
    ensureAudible();
    takeRingingHold();

    const auto now = m_clock.now();
    const Alarm alarm = session->alarm();
    const float volume = static_cast<float>(alarm.volume);
    switch (session->phase()) {
    case Phase::gentle: {
        const auto fireDate = session->scheduledFireDate();
        if (fireDate && now >= *fireDate) {
            // The alarm's time passed during sleep: the sunrise becomes a ring.
            const auto slept = now - m_sleepBeganAt.value_or(*fireDate);
            const bool loud = slept >= sleptLongEnoughToEscalate && alarm.extraLoud;
            stopRamp();
            session->setSunriseProgress(1.0);
            session->setPhase(Phase::ringing);
            restartRinging(*session, loud, volume);
        } else if (!fireDate) {
            m_audio.start(alarm.sound, false, gentleStartVolume);
        } else {
            const Millis lead(std::max<std::int64_t>(alarm.gentleWakeLeadMinutes, 1) * 60 * 1000);
            const Millis remaining = std::max(std::chrono::duration_cast<Millis>(*fireDate - now), Millis(1000));
            const double progress = std::clamp(
                1.0 - static_cast<double>(remaining.count()) / static_cast<double>(lead.count()), 0.0, 1.0);
            session->setSunriseProgress(progress);
            m_audio.start(alarm.sound, false,
                          static_cast<float>(progress) * (volume - gentleStartVolume) + gentleStartVolume);
            startRamp(volume, remaining, session, progress);
        }
        break;
    }
    case Phase::ringing: {
        const auto slept = now - m_sleepBeganAt.value_or(now);
        const bool loud = alarm.extraLoud && (slept >= sleptLongEnoughToEscalate || m_escalated);
        float level = volume;
        if (session->quietUntil() && *session->quietUntil() > now)
            level = 0.0f;
        else if (videoCarries(*session) && !loud)
            level = 0.0f;
        restartRinging(*session, loud, level);
        break;
    }
    case Phase::awakeCheck: {
        m_audio.start(awakeCheckChime(), false, awakeCheckVolume);
        startVolumeGuard();
        break;
    }
    case Phase::prayer:
    case Phase::celebration:
    case Phase::hardcoreCheck:
        break;
    }
    m_recoveringAudio = false;
}

void AlarmController::restartRinging(RingingSession& session, bool loud, float volume)
{
    const Alarm alarm = session.alarm();
    m_audio.start(alarm.sound, loud, volume);
    startVolumeGuard();
    startInactivityWatch(alarm, loud);
    startRingLimit(session.trigger());
}

} // namespace quellora
