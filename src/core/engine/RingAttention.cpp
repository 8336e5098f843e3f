/*
 * Decides when the ring on screen falls silent, comes back or turns extra loud, and passes the
 * change on to RingAudio. startWatch connects user input to onInput, which begins or extends a
 * quiet hold; quietRanOut ends that hold, and escalate restarts the sound extra loud. The session
 * carries the hold and the video, which the sound decisions read and stopWatch clears.
 */
#include "core/engine/RingAttention.h"

#include "core/engine/EngineContext.h"
#include "core/model/Settings.h"
#include "core/engine/RingAudio.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/LidState.h"

#include <chrono>

namespace quellora {

namespace {

using Phase = RingingSession::Phase;

constexpr Millis quietFade{400};
constexpr Millis videoFade{500};

} // namespace

RingAttention::RingAttention(EngineContext& context, RingAudio& audio) : m_context(context), m_audio(audio) {}

void RingAttention::startWatch(const Alarm& alarm, Loudness loudness)
{
    clearWatch();
    m_alarm = alarm;
    // A ring that starts extra loud has nothing left to escalate to, so it gets no inactivity
    // timer; input still quiets it.
    const bool alreadyEscalated = loudness == Loudness::extraLoud;
    m_escalated = alreadyEscalated;
    // The monitor only posts: input reaches the ring windows undelayed.
    m_inputMonitor = m_context.services.input.addLocalMonitor(CountedInput::missionWork, [this, alive = m_context.alive()] {
        if (alive.lock())
            m_context.services.timers.post(m_context.guarded([this] { onInput(); }));
    });
    if (!alreadyEscalated)
        armInactivityTimer();
}

void RingAttention::stopWatch()
{
    clearWatch();
    m_ringLimitTimer.reset();
    m_quietTimer.reset();
    m_videoGraceTimer.reset();
    if (const auto& session = m_context.session()) {
        session->setQuietUntil(std::nullopt);
        session->setVideoID(std::nullopt);
    }
}

void RingAttention::startRingLimit(RingTrigger trigger)
{
    m_ringLimitTimer.reset();
    const auto limit = ringLimit(trigger);
    if (!limit)
        return;
    m_ringLimitTimer = m_context.services.timers.once(*limit, m_context.guarded([this] {
        if (onGiveUp)
            onGiveUp();
    }));
}

std::optional<Millis> RingAttention::ringLimit(RingTrigger trigger) const
{
    const auto& settings = m_context.settings();
    const auto minutes = trigger == RingTrigger::idleGuard ? settings.idleGuardConfig().effectiveRingLimitMinutes()
                                                           : settings.effectiveRingLimitMinutes();
    // A limit of zero or fewer minutes means the ring has none.
    if (minutes < 1)
        return std::nullopt;
    return std::chrono::minutes(minutes);
}

// Only records the state and starts no sound: the caller already has the extra-loud layer running.
void RingAttention::markEscalated()
{
    m_escalated = true;
    m_inactivityTimer.reset();
}

void RingAttention::clearWatch()
{
    m_inactivityTimer.reset();
    m_inputMonitor.reset();
    m_escalated = false;
    m_alarm.reset();
}

void RingAttention::onInput()
{
    holdQuiet();
    if (!m_escalated)
        armInactivityTimer();
}

void RingAttention::armInactivityTimer()
{
    m_inactivityTimer = m_context.services.timers.once(inactivityWindow, m_context.guarded([this] { escalate(); }));
}

void RingAttention::holdQuiet()
{
    const auto session = m_context.session();
    if (!session || session->phase() != Phase::ringing)
        return;
    // Input does not quiet a video on stage. leaveVideoStage takes it off the stage first, so that
    // its own call gets past this check.
    if (session->videoID() && session->videoOnStage())
        return;
    // Only the first input of a hold fades the sound; later ones just move the end. Input at 0 s
    // and again at 25 s ends the hold at 65 s.
    if (!session->quietUntil())
        m_audio.fadeTo(0.0f, quietFade);
    session->setVideoMuted(true);
    session->setQuietUntil(m_context.services.clock.now() + quietHold);
    m_quietTimer = m_context.services.timers.once(quietHold,
                                                  m_context.guardedFor(session, [this](RingingSession&) { quietRanOut(); }));
}

void RingAttention::quietRanOut()
{
    m_quietTimer = Timer();
    const auto session = m_context.session();
    if (!session || !session->quietUntil())
        return;
    // Cleared before the steps below, because escalate and soundBehindVideo both return early
    // while a hold stands.
    session->setQuietUntil(std::nullopt);
    session->setVideoMuted(false);
    if (session->phase() != Phase::ringing)
        return;
    session->restartMission();
    // A video the user had left goes back on stage with a new grace period, unless the lid has
    // been closed since.
    if (session->videoID()) {
        const Alarm alarm = session->alarm();
        beginVideo(alarm, session);
    }
    // The inactivity timer fires 30 s after the last input, inside the 40 s hold, where escalate
    // does nothing. The hold's end makes up for it: by then 40 s have passed without input, so the
    // ring comes back extra loud at once.
    if (m_alarm && m_alarm->extraLoud && !m_escalated) {
        escalate();
        return;
    }
    soundBehindVideo(*session);
}

void RingAttention::escalate()
{
    if (m_escalated || !m_alarm || !m_alarm->extraLoud)
        return;
    const auto& session = m_context.session();
    if (!session || session->phase() != Phase::ringing || session->quietUntil())
        return;
    // Set so that soundBehindVideo no longer lowers the ring to 0, even while a video plays.
    m_escalated = true;
    m_audio.start(m_alarm->sound, Loudness::extraLoud, static_cast<float>(m_alarm->volume), VolumeGuard::on);
}

bool RingAttention::videoCarries(const RingingSession& session) const
{
    return session.videoID() && session.videoOnStage() &&
           (session.videoState() == RingingSession::VideoState::playing || !m_videoGraceOver);
}

void RingAttention::leaveVideoStage(RingingSession& session)
{
    m_videoGraceTimer.reset();
    session.setVideoOnStage(false);
    session.setVideoState(RingingSession::VideoState::notStarted);
    holdQuiet();
}

void RingAttention::soundBehindVideo(RingingSession& session)
{
    if (session.phase() != Phase::ringing || session.quietUntil())
        return;
    // A carrying video puts the ring at 0 instead of stopping it, so it can fade back in when the
    // video stalls.
    const float target = videoCarries(session) && !m_escalated ? 0.0f : static_cast<float>(session.alarm().volume);
    m_audio.fadeTo(target, videoFade);
}

bool RingAttention::beginVideo(const Alarm& alarm, const std::shared_ptr<RingingSession>& session)
{
    m_videoGraceTimer.reset();
    if (!alarm.youtubeVideoID || m_context.services.lidState.lidIsClosed()) {
        session->setVideoID(std::nullopt);
        return false;
    }
    session->setVideoID(alarm.youtubeVideoID);
    session->setVideoState(RingingSession::VideoState::notStarted);
    session->setVideoOnStage(true);
    // Until the grace runs out, a video that has not started counts as carrying the ring. If it is
    // still not playing after 6 s, the callback fades the alarm's own sound in; if it plays, the
    // level stays at 0.
    m_videoGraceOver = false;
    m_videoGraceTimer = m_context.services.timers.once(videoGrace, m_context.guardedFor(session, [this](RingingSession& current) {
        m_videoGraceOver = true;
        soundBehindVideo(current);
    }));
    return true;
}

} // namespace quellora
