/*
 * Routes the screen's reports to the engine part that handles them. Each handler first resolves
 * the reported session through current() and then, where it matters, tests its phase or flags; a
 * report that does not fit is dropped without a reply. Mission steps are counted by the session
 * itself, and once it returns a total the report continues as a solved ring. Video reports reach
 * the attention part only when the session says something changed.
 */
#include "core/engine/SessionActions.h"

#include "core/engine/AwakeCheck.h"
#include "core/engine/Celebration.h"
#include "core/engine/EngineContext.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingFlow.h"
#include "core/engine/RingPreview.h"

namespace quellora {

namespace {

using Phase = RingingSession::Phase;

// A solve is accepted during the sunrise as well as the ring; snoozing has its own, narrower test.
bool ringsOrDawns(const RingingSession& session)
{
    return session.phase() == Phase::gentle || session.phase() == Phase::ringing;
}

} // namespace

// Compares addresses rather than alarms, so a report from an earlier session of the same alarm
// yields null. The returned pointer shares ownership and keeps the session alive for the handler,
// even if ending the flow makes the context let go of it.
std::shared_ptr<RingingSession> SessionActions::current(const RingingSession& shown) const
{
    if (!m_parts)
        return nullptr;
    const auto& session = m_parts->context.session();
    return session.get() == &shown ? session : nullptr;
}

void SessionActions::missionStepSolved(const RingingSession& shown, MissionOutcome outcome, std::optional<int> step)
{
    const auto session = current(shown);
    if (!session)
        return;
    // An empty result means the step was stale, repeated or not the last. solved() looks the
    // session up again, so if a listener replaced it during the notification, the report lapses.
    if (const auto solvedWith = session->missionStepSolved(outcome, step))
        solved(*session, *solvedWith);
}

void SessionActions::solved(const RingingSession& shown, MissionOutcome outcome)
{
    const auto session = current(shown);
    if (!session)
        return;
    // The preview test must come first: a preview is also in the ringing phase and would otherwise
    // be solved as a real ring.
    if (session->isPreview())
        m_parts->preview.solved();
    else if (ringsOrDawns(*session))
        m_parts->ring.solve(outcome, session->alarm());
}

void SessionActions::snooze(const RingingSession& shown)
{
    const auto session = current(shown);
    if (!session)
        return;
    // Only a ring may be snoozed: a snooze during its sunrise would bring
    // the alarm back before its own time.
    if (session->isPreview())
        m_parts->preview.end();
    else if (session->phase() == Phase::ringing)
        m_parts->ring.snooze(session->alarm());
}

void SessionActions::exit(const RingingSession& shown)
{
    const auto session = current(shown);
    if (!session)
        return;
    // An ordinary ring matches neither branch, so it cannot be left this way.
    if (session->isPreview())
        m_parts->preview.end();
    else if (session->isEarlyWake())
        m_parts->celebration.finish();
}

void SessionActions::startMission(const RingingSession& shown)
{
    // A late report from a screen that left the sunrise must not take holds
    // that nothing would give back.
    const auto session = current(shown);
    if (session && !session->isPreview() && session->phase() == Phase::gentle)
        m_parts->ring.startMission(session);
}

void SessionActions::startDay(const RingingSession& shown)
{
    const auto session = current(shown);
    if (session && session->phase() == Phase::celebration)
        m_parts->celebration.finish();
}

void SessionActions::awakeConfirmed(const RingingSession& shown)
{
    const auto session = current(shown);
    if (session && session->phase() == Phase::awakeCheck)
        m_parts->awakeCheck.confirm();
}

void SessionActions::amen(const RingingSession& shown)
{
    // Only once the prayer time is over.
    const auto session = current(shown);
    if (session && session->phase() == Phase::prayer && session->prayerDone())
        m_parts->celebration.amen(session);
}

void SessionActions::evolutionFinished(const RingingSession& shown)
{
    // No phase is tested, and a repeated report is harmless because the setter ignores an
    // unchanged value.
    if (const auto session = current(shown))
        session->setEvolutionFinished(true);
}

void SessionActions::videoStateChanged(const RingingSession& shown, VideoState state)
{
    const auto session = current(shown);
    // Going from playing to paused adjusts the sound; going from paused to ended does not, as the
    // video was already silent to the ring.
    if (session && session->videoStateChanged(state))
        m_parts->attention.soundBehindVideo(*session);
}

void SessionActions::videoFailed(const RingingSession& shown)
{
    const auto session = current(shown);
    if (session && session->videoFailed())
        m_parts->attention.soundBehindVideo(*session);
}

void SessionActions::leaveVideoStage(const RingingSession& shown)
{
    const auto session = current(shown);
    // A failed video has already cleared its ID, so a late request to leave its stage does
    // nothing.
    if (session && session->videoID())
        m_parts->attention.leaveVideoStage(*session);
}

} // namespace quellora
