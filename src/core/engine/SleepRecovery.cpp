/*
 * Brings a ring's sound and windows back after the system sleeps, and its sound back when it falls
 * silent for another reason. Sleep and wake events set m_sleeping and m_sleepBeganAt, and a settle
 * timer after the wake leads to recoverAfterWake. A repeating health check runs beside it while a
 * session exists. Both paths end in recoverAudio, which picks sound and level from the session's
 * phase and, after a wake, from how long the sleep lasted. Nothing reacts to sleep until
 * installPowerObservers has run, and the health check waits for startAudioHealthWatch.
 */
#include "core/engine/SleepRecovery.h"

#include "core/engine/AwakeCheck.h"
#include "core/engine/EngineContext.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingAudio.h"
#include "core/ports/AlarmAudio.h"
#include "core/ports/RingingWindowController.h"
#include "core/ports/SystemSleepEvents.h"

#include <chrono>

namespace quellora {

namespace {

using Phase = RingingSession::Phase;

constexpr Millis healthTolerance{300};

bool isAudiblePhase(Phase phase)
{
    return phase == Phase::gentle || phase == Phase::ringing || phase == Phase::awakeCheck;
}

} // namespace

SleepRecovery::SleepRecovery(EngineContext& context, RingAudio& audio, RingAttention& attention)
    : m_context(context)
    , m_audio(audio)
    , m_attention(attention)
    , m_sessionWatch(context.sessionChanged.connect([this] { updateAudioHealthWatch(); }))
{
}

void SleepRecovery::installPowerObservers()
{
    // A second call would replace both connections, so it is ignored.
    if (m_observersInstalled)
        return;
    m_observersInstalled = true;
    auto& events = m_context.services.sleepEvents;
    m_willSleep = events.willSleep.connect([this, alive = m_context.alive()] {
        if (alive.lock())
            systemWillSleep();
    });
    m_didWake = events.didWake.connect([this, alive = m_context.alive()] {
        if (alive.lock())
            systemDidWake();
    });
}

void SleepRecovery::startAudioHealthWatch()
{
    m_healthWatchWanted = true;
    updateAudioHealthWatch();
}

void SleepRecovery::updateAudioHealthWatch()
{
    if (!m_healthWatchWanted || !m_context.session()) {
        m_healthTimer.reset();
        return;
    }
    // A change of session leaves a running timer alone, so its interval is not started over.
    if (m_healthTimer.armed())
        return;
    m_healthTimer = m_context.services.timers.repeating(
        healthInterval, m_context.guarded([this] {
            const auto session = m_context.session();
            // While the system is going to sleep the silence is intended; without the m_sleeping
            // test the next tick would start the sound again.
            if (m_sleeping || !session || session->isPreview() || !isAudiblePhase(session->phase()))
                return;
            recoverAudio(session, Recovery::ifUnhealthy);
        }),
        healthTolerance);
}

void SleepRecovery::systemWillSleep()
{
    m_sleeping = true;
    ++m_transition;
    m_sleepBeganAt = m_context.services.clock.now();
    const auto& session = m_context.session();
    if (session && !session->isPreview() && isAudiblePhase(session->phase())) {
        m_audio.stopRamp();
        m_context.services.audio.stop();
    }
}

void SleepRecovery::systemDidWake()
{
    m_sleeping = false;
    // Each sleep and each wake takes a new number, so only the latest wake recovers. With sleep 1,
    // wake 2, sleep 3, wake 4 in quick succession, the callback holding 2 finds 4 and does
    // nothing.
    const int transition = ++m_transition;
    m_wakeTimer = m_context.services.timers.once(wakeSettleDelay, m_context.guarded([this, transition] {
        if (!m_sleeping && m_transition == transition)
            recoverAfterWake();
    }));
}

void SleepRecovery::recoverAfterWake()
{
    auto& windows = m_context.services.ringingWindows;
    if (windows.hasWindows()) {
        windows.teardownWindows(RingingWindowController::FrontKeeping::keep);
        windows.buildWindows();
        windows.raiseAll();
    }
    // Previews get their windows rebuilt above but no sound. The sleep's start is cleared only
    // after recoverAudio, which measures the sleep from it.
    const auto session = m_context.session();
    if (session && !session->isPreview())
        recoverAudio(session, Recovery::always);
    m_sleepBeganAt.reset();
    m_context.scheduler.rescan();
}

void SleepRecovery::recoverAudio(const std::shared_ptr<RingingSession>& session, Recovery when)
{
    // Recovery calls out to the audio and to onSunriseOverslept; a call that comes back here
    // meanwhile must not start a second one.
    if (m_recovering)
        return;
    if (when == Recovery::ifUnhealthy && m_audio.isHealthy())
        return;
    // The prayer, the celebration and the hardcore check play no ring sound:
    // raising the output volume or taking the ringing hold there would leave
    // both behind, since nothing gives them back when those phases end.
    if (!isAudiblePhase(session->phase()))
        return;
    m_recovering = true;
    m_audio.prepareRing();

    const auto now = m_context.services.clock.now();
    const Alarm alarm = session->alarm();
    // Zero when no sleep was noted, as on a health check, so such a recovery is loud only if the
    // ring had already escalated. After a 40 s sleep an extraLoud alarm passes the 30 s limit;
    // after 20 s it does not.
    const auto slept = now - m_sleepBeganAt.value_or(now);
    switch (session->phase()) {
    case Phase::gentle: {
        const auto fireDate = session->scheduledFireDate();
        if (fireDate && now >= *fireDate) {
            const auto sleptThroughFire = now - m_sleepBeganAt.value_or(*fireDate);
            const bool loud = sleptThroughFire >= sleptLongEnoughToEscalate && alarm.extraLoud;
            if (onSunriseOverslept)
                onSunriseOverslept(session, loud ? Loudness::extraLoud : Loudness::normal);
        } else if (!fireDate) {
            m_audio.start(alarm.sound, Loudness::normal, RingAudio::gentleStartVolume, VolumeGuard::off);
        } else {
            m_audio.startSunrise(session, *fireDate);
        }
        break;
    }
    case Phase::ringing: {
        const bool loud = alarm.extraLoud && (slept >= sleptLongEnoughToEscalate || m_attention.isEscalated());
        float level = static_cast<float>(alarm.volume);
        // A quiet period silences even a loud ring, while a video carrying the sound silences only
        // a normal one. The sound is still started, at level 0.
        if (session->quietUntil() && *session->quietUntil() > now)
            level = 0.0f;
        else if (m_attention.videoCarries(*session) && !loud)
            level = 0.0f;
        m_audio.start(alarm.sound, loud ? Loudness::extraLoud : Loudness::normal, level, VolumeGuard::on);
        if (loud)
            m_attention.markEscalated();
        break;
    }
    case Phase::awakeCheck:
        m_audio.start(AwakeCheck::chime(), Loudness::normal, AwakeCheck::chimeVolume, VolumeGuard::on);
        break;
    case Phase::prayer:
    case Phase::celebration:
    case Phase::hardcoreCheck:
        break;
    }
    m_recovering = false;
}

} // namespace quellora
