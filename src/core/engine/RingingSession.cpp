/*
 * Keeps the mission progress and video state of one ring and filters the reports that change them.
 * A mission report must match the current step; it then adds its clicks to a running sum and
 * either moves the index on or yields the total. Video reports return whether playback changed,
 * which tells the caller when the sound needs adjusting. Listeners are notified after the fields
 * are written, so they read the new state.
 */
#include "core/engine/RingingSession.h"

#include "core/ports/EffectSounds.h"

namespace quellora {

namespace {

std::vector<MissionType> nonEmpty(std::vector<MissionType> missions)
{
    // Guarantees a step at index 0, so a ring without missions can still be solved, by one tap.
    if (missions.empty())
        missions.push_back(MissionType::tap);
    return missions;
}

} // namespace

RingingSession::RingingSession(Alarm alarm, MissionDifficulty effectiveDifficulty, Phase phase,
                               std::vector<MissionType> missions, bool isPreview, Trigger trigger, EffectSounds& sounds,
                               std::shared_ptr<RingingActions> actions)
    : m_sounds(sounds)
    , m_actions(std::move(actions))
    , m_alarm(std::move(alarm))
    , m_effectiveDifficulty(effectiveDifficulty)
    , m_missions(nonEmpty(std::move(missions)))
    , m_trigger(trigger)
    , m_isPreview(isPreview)
    , m_phase(phase)
    , m_sunriseProgress(phase == Phase::ringing ? 1.0 : 0.0)
{
}

std::optional<MissionOutcome> RingingSession::missionStepSolved(MissionOutcome outcome, std::optional<int> step)
{
    const int reported = step.value_or(m_missionIndex);
    // Mission views may report more than once, or late for a step already
    // left behind; only the first report of the step on screen counts.
    if (reported != m_missionIndex)
        return std::nullopt;
    // The index stays put after the last step, so the comparison above would let a repeated report
    // solve the ring twice.
    if (m_solvedIndex && *m_solvedIndex == m_missionIndex)
        return std::nullopt;
    m_solvedIndex = m_missionIndex;
    // With two missions reporting 3 and 2 extra clicks, the first call moves the index to 1 and
    // returns nothing; the second returns 5.
    m_accumulatedClicks += outcome.extraClicks;
    if (static_cast<std::size_t>(m_missionIndex) + 1 < m_missions.size()) {
        m_sounds.playAnswerChime();
        publish(m_missionIndex, m_missionIndex + 1);
        return std::nullopt;
    }
    changed.notify();
    return MissionOutcome{m_accumulatedClicks};
}

void RingingSession::restartMission()
{
    publish(m_missionRound, m_missionRound + 1);
}

std::optional<RingingSession::VideoState> RingingSession::videoStateFromPlayerCode(int code)
{
    switch (code) {
    case 0:
        return VideoState::ended;
    case 1:
        return VideoState::playing;
    case 2:
        return VideoState::paused;
    default:
        return std::nullopt;
    }
}

bool RingingSession::videoStateChanged(VideoState state)
{
    const bool wasPlaying = videoPlaying();
    publish(m_videoState, state);
    return videoPlaying() != wasPlaying;
}

bool RingingSession::videoFailed()
{
    if (!m_videoID)
        return false;
    // Both fields are written directly rather than through publish, so listeners get one
    // notification and never see a missing video that still counts as playing.
    m_videoID.reset();
    m_videoState = VideoState::notStarted;
    changed.notify();
    return true;
}

} // namespace quellora
