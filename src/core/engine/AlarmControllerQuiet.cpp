// While a ring sounds, its sound follows the user: input fades it out for a
// quiet hold, 40 s without input bring it back (with a fresh puzzle), 30 s
// without any input make an alarm that allows it extra loud, and a video
// alarm's video carries the ring while it plays.
#include "core/engine/AlarmController.h"

#include "core/ports/AlarmAudio.h"
#include "core/ports/InputMonitor.h"
#include "core/ports/LidState.h"

namespace quellora {

// Input, timers and video callbacks all act through the session's quiet and video fields and
// m_escalated, and the volume follows from these. Input runs through onRingInput to holdQuiet,
// whose timer ends in quietRanOut; without input the inactivity timer leads to escalateExtraLoud,
// which acts at most once per watch. beginVideo ties the session's video callbacks to
// soundBehindVideo, so the level is chosen anew when the video changes or its grace ends.
// startInactivityWatch clears the old watch before it stores the new alarm, because clearing also
// empties those members.
void AlarmController::startInactivityWatch(const Alarm& alarm, bool alreadyEscalated)
{
    clearInactivityWatch();
    m_ringingAlarm = alarm;
    m_escalated = alreadyEscalated;
    // The monitor only posts: input reaches the ring windows undelayed.
    m_activityMonitor = m_input.addLocalMonitor(CountedInput::missionWork, [this, alive = m_lifetime.weak()] {
        if (alive.lock())
            m_timers.post(guarded([this] { onRingInput(); }));
    });
    if (!alreadyEscalated)
        armInactivityTimer();
}

void AlarmController::onRingInput()
{
    holdQuiet();
    if (!m_escalated)
        armInactivityTimer();
}

void AlarmController::armInactivityTimer()
{
    // Each input replaces the timer, so the window counts from the last one. If that input began a
    // quiet hold, the timer fires at 30 s, finds the hold still set and does nothing; quietRanOut
    // escalates at 40 s instead.
    m_inactivityTimer = m_timers.once(inactivityWindow, guarded([this] { escalateExtraLoud(); }));
}

void AlarmController::clearInactivityWatch()
{
    m_inactivityTimer.reset();
    m_activityMonitor.reset();
    m_escalated = false;
    m_ringingAlarm.reset();
}

// Ends the quiet hold and the video along with the watch. It needs m_session still set, so callers
// run it before clearSession; a mere restart of the watch uses clearInactivityWatch, which leaves
// a running quiet hold alone.
void AlarmController::stopInactivityWatch()
{
    clearInactivityWatch();
    m_quietTimer.reset();
    m_videoGraceTimer.reset();
    if (m_session) {
        m_session->setQuietUntil(std::nullopt);
        m_session->setVideoID(std::nullopt);
    }
}

void AlarmController::holdQuiet()
{
    const auto session = m_session;
    if (!session || session->phase() != Phase::ringing)
        return;
    if (session->videoID() && session->videoOnStage())
        return;
    // Only the first input starts the fade; later ones move the deadline. Input at 0 s and 10 s
    // ends the quiet at 50 s.
    if (!session->quietUntil())
        m_audio.rampVolume(0.0f, Millis(400));
    session->setVideoMuted(true);
    session->setQuietUntil(m_clock.now() + quietHold);
    m_quietTimer = m_timers.once(quietHold, guardedFor(session, [this](RingingSession&) { quietRanOut(); }));
}

void AlarmController::quietRanOut()
{
    m_quietTimer = Timer();
    const auto session = m_session;
    if (!session || !session->quietUntil())
        return;
    // Cleared before the calls below, since escalateExtraLoud and soundBehindVideo both return
    // while a quiet hold is set.
    session->setQuietUntil(std::nullopt);
    session->setVideoMuted(false);
    if (session->phase() != Phase::ringing)
        return;
    session->restartMission();
    if (session->videoID()) {
        const Alarm alarm = session->alarm();
        beginVideo(alarm, session);
    }
    if (m_ringingAlarm && m_ringingAlarm->extraLoud && !m_escalated) {
        escalateExtraLoud();
        return;
    }
    soundBehindVideo(*session);
}

void AlarmController::escalateExtraLoud()
{
    if (m_escalated || !m_ringingAlarm || !m_ringingAlarm->extraLoud)
        return;
    if (!m_session || m_session->phase() != Phase::ringing || m_session->quietUntil())
        return;
    m_escalated = true;
    m_audio.start(m_ringingAlarm->sound, true, static_cast<float>(m_ringingAlarm->volume));
    startVolumeGuard();
}

bool AlarmController::videoCarries(const RingingSession& session) const
{
    // During the grace a video that has not started yet counts as carrying the ring; afterwards
    // only a playing one does, so a video that never starts cannot leave the ring silent.
    return session.videoID() && session.videoOnStage() && (session.videoPlaying() || !m_videoGraceOver);
}

void AlarmController::soundBehindVideo(RingingSession& session)
{
    if (session.phase() != Phase::ringing || session.quietUntil())
        return;
    const float target = videoCarries(session) && !m_escalated ? 0.0f : static_cast<float>(session.alarm().volume);
    m_audio.rampVolume(target, Millis(500));
}

bool AlarmController::beginVideo(const Alarm& alarm, const std::shared_ptr<RingingSession>& session)
{
    m_videoGraceTimer.reset();
    if (!alarm.youtubeVideoID || m_lidState.lidIsClosed()) {
        session->setVideoID(std::nullopt);
        return false;
    }
    session->setVideoID(alarm.youtubeVideoID);
    session->setVideoPlaying(false);
    session->setVideoOnStage(true);
    const auto alive = m_lifetime.weak();
    const WeakSession weak = session;
    session->onVideoChanged = [this, alive, weak] {
        if (alive.lock() && isCurrent(weak))
            soundBehindVideo(*m_session);
    };
    session->onLeaveVideoStage = [this, alive, weak] {
        if (!alive.lock() || !isCurrent(weak))
            return;
        m_videoGraceTimer.reset();
        // The video must be off stage before holdQuiet runs, which returns early while one is on
        // it.
        m_session->setVideoOnStage(false);
        m_session->setVideoPlaying(false);
        holdQuiet();
    };
    m_videoGraceOver = false;
    m_videoGraceTimer = m_timers.once(videoGrace, guardedFor(session, [this](RingingSession& current) {
        m_videoGraceOver = true;
        soundBehindVideo(current);
    }));
    return true;
}

} // namespace quellora
