/*
 * Drives the ring's sound and the system volume beneath it through the audio, volume and timer
 * services. A ring calls prepareRing before its sound and endRing after it, since the levels saved
 * by the first are put back by the second. In between, a sunrise moves the level with the ramp
 * timer, while a full ring can run the guard timer; stop ends both.
 */
#include "core/engine/RingAudio.h"

#include "core/engine/EngineContext.h"
#include "core/engine/EngineStore.h"
#include "core/ports/AlarmAudio.h"
#include "core/ports/PowerManager.h"
#include "core/engine/RingingSession.h"

#include <algorithm>
#include <chrono>

namespace quellora {

namespace {

constexpr Millis rampStep{200};
constexpr Millis guardInterval{1000};

} // namespace

RingAudio::RingAudio(EngineContext& context) : m_context(context) {}

void RingAudio::prepareRing()
{
    m_context.startLidProtection();
    ensureAudible();
    if (m_context.settings().keepAwakeWhileRinging)
        m_context.services.power.holdAwakeForRinging();
}

void RingAudio::endRing()
{
    stop();
    restoreSavedLevels();
    m_context.releaseRingHolds();
}

void RingAudio::ensureAudible()
{
    const auto& settings = m_context.settings();
    float floor = 0.0f;
    // With the floor off and unmuting on, the floor stays 0 and the call asks only for unmuting.
    // With both off, no output is touched or saved.
    bool unmute = true;
    if (settings.enforceVolumeFloor) {
        floor = static_cast<float>(settings.volumeFloor);
        unmute = settings.unmuteOnAlarm;
    } else if (!settings.unmuteOnAlarm) {
        return;
    }
    const auto states = m_context.services.volume.enforceAudibleEverywhere(floor, unmute);
    auto saved = m_saved.value_or(std::vector<SavedVolume>{});
    for (const auto& state : states) {
        // A device already in the list keeps its first entry. If an output was saved at 20% and
        // raised to 60%, a second call that reports 60% leaves the 20% in place for the restore.
        const bool known = std::any_of(saved.begin(), saved.end(),
                                       [&](const SavedVolume& entry) { return entry.device == state.device; });
        if (!known)
            saved.push_back(state);
    }
    m_saved = std::move(saved);
}

void RingAudio::start(const AlarmSound& sound, Loudness loudness, float level, VolumeGuard guard)
{
    m_context.services.audio.start(sound, loudness, level);
    // VolumeGuard::off starts no guard but does not end one already running; stop does that.
    if (guard == VolumeGuard::on)
        startVolumeGuard();
}

void RingAudio::stop()
{
    stopRamp();
    m_context.services.audio.stop();
    m_guardTimer.reset();
}

void RingAudio::restoreSavedLevels()
{
    if (!m_saved)
        return;
    m_context.services.volume.restore(*m_saved);
    // Forgotten once restored, so the next ring saves the levels the user has by then.
    m_saved.reset();
}

void RingAudio::startRamp(const std::shared_ptr<RingingSession>& session, float target, Millis duration,
                          double fromProgress)
{
    stopRamp();
    const TimePoint start = m_context.services.clock.now();
    // At least 1 ms, so the division below never meets a zero duration.
    const double total = std::max<double>(static_cast<double>(duration.count()), 1.0);
    m_rampTimer = m_context.services.timers.repeating(
        rampStep, m_context.guardedFor(session, [this, start, target, total, fromProgress](RingingSession& current) {
            // Progress comes from the clock and not from counting ticks, so late ticks do not
            // stretch the ramp. From 0.5, with half the duration gone, it is 0.75; with a target
            // of 1.0 the level is then 0.04 + 0.75 * 0.96 = 0.76.
            const double elapsed = static_cast<double>((m_context.services.clock.now() - start).count());
            const double progress = std::min(fromProgress + (1.0 - fromProgress) * elapsed / total, 1.0);
            setVolume(static_cast<float>(progress) * (target - gentleStartVolume) + gentleStartVolume);
            current.setSunriseProgress(progress);
            if (progress >= 1.0)
                stopRamp();
        }));
}

Millis RingAudio::sunriseLead(const Alarm& alarm)
{
    return std::chrono::minutes(std::max<std::int64_t>(alarm.gentleWakeLeadMinutes, 1));
}

void RingAudio::startSunrise(const std::shared_ptr<RingingSession>& session, TimePoint fireDate)
{
    const Alarm& alarm = session->alarm();
    const Millis lead = sunriseLead(alarm);
    const float target = static_cast<float>(alarm.volume);
    const auto now = m_context.services.clock.now();
    const Millis span = std::max(lead, Millis(1000));
    // A fire date further off than the lead counts as the very start, and one already past leaves
    // a one-second ramp. With a 20 minute lead and 5 minutes left, progress is 0.75 and the ramp
    // covers the rest in those 5 minutes.
    const Millis remaining = std::clamp(std::chrono::duration_cast<Millis>(fireDate - now), Millis(1000), span);
    const double progress =
        std::clamp(1.0 - static_cast<double>(remaining.count()) / static_cast<double>(span.count()), 0.0, 1.0);
    session->setSunriseProgress(progress);
    // The same formula as in startRamp, so the first tick carries on from this level without a
    // jump.
    start(alarm.sound, Loudness::normal, static_cast<float>(progress) * (target - gentleStartVolume) + gentleStartVolume,
          VolumeGuard::off);
    startRamp(session, target, remaining, progress);
}

void RingAudio::stopRamp()
{
    m_rampTimer.reset();
}

void RingAudio::fadeTo(float level, Millis duration)
{
    m_context.services.audio.rampVolume(level, duration);
}

void RingAudio::setVolume(float level)
{
    m_context.services.audio.setVolume(level);
}

bool RingAudio::isHealthy() const
{
    return m_context.services.audio.isHealthy();
}

void RingAudio::startVolumeGuard()
{
    // Reset before the settings are checked, so an earlier guard does not run on when both
    // settings are now off.
    m_guardTimer.reset();
    const auto& settings = m_context.settings();
    if (!settings.enforceVolumeFloor && !settings.unmuteOnAlarm)
        return;
    m_guardTimer = m_context.services.timers.repeating(guardInterval, m_context.guarded([this] {
        // Settings are read afresh on each tick, so a change made during the ring takes effect
        // within about a second.
        const auto& current = m_context.settings();
        const std::optional<float> floor = current.enforceVolumeFloor
                                               ? std::optional<float>(static_cast<float>(current.volumeFloor))
                                               : std::nullopt;
        m_context.services.volume.holdAudible(floor, current.unmuteOnAlarm);
    }));
}

} // namespace quellora
