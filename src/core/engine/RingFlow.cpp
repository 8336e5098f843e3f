#include "core/engine/RingFlow.h"

#include "core/engine/AwakeCheck.h"
#include "core/engine/Celebration.h"
#include "core/engine/ClockReach.h"
#include "core/engine/EngineStore.h"
#include "core/engine/HardcoreCheck.h"
#include "core/engine/RingPreview.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/IdleGuardControl.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace quellora {

namespace {

// Each snooze makes the missions harder, up to this many steps.
constexpr int snoozeDifficultySteps = 2;
constexpr Millis grumpyDelay{1200};
// A clock stepped back by less than this (a time server's correction) leaves
// a sunrise as it is.
constexpr Millis sunriseClockSlack{1000};

// A count read from a hand-edited file may stand at the top of its range
// with unlimited snoozes: it stays there rather than turning negative.
int snoozedOnceMore(int count)
{
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

// When a ring's occurrence counts as dealt with: its sunrise's occurrence, or
// now, yet never before the occurrence the ring stands for. Under a clock set
// back, a mark before it would leave the occurrence unhandled, and a restart's
// first pass would ring it afresh with no snoozes used. An occurrence beyond
// the clock's reach (a clock a day fast put right) has not come: the mark is
// now, and the real one rings when it comes.
TimePoint dealtWithAt(const RingingSession& session, TimePoint now)
{
    if (const auto sunrise = session.scheduledFireDate())
        return ClockReach::covers(*sunrise, now) ? *sunrise : now;
    if (session.occurrence())
        return ClockReach::dealtWithAt(*session.occurrence(), now);
    return now;
}

} // namespace

void RingFlow::onScheduledFire(const Alarm& alarm, TimePoint occurrence)
{
    const RingRequest request{.alarm = alarm, .occurrence = occurrence, .dueIn = m_context.services.calendar()};
    const auto session = m_context.session();
    if (session && !session->isPreview()) {
        const bool sameAlarm = session->alarm().id == alarm.id;
        if (session->phase() == Phase::gentle || session->phase() == Phase::awakeCheck) {
            // Its own sunrise turns into the ring; another alarm's gives way,
            // and so does an awake check.
            fire(request);
        } else if (sameAlarm && session->scheduledFireDate() == occurrence && !session->isRecheck()) {
            // The user already started this occurrence from its gentle wake.
        } else {
            // Another ring of the same alarm (an Idle Guard ring, a snooze's
            // return) does not stand for this occurrence: it rings after it.
            m_context.holdBack(HeldBackWork{.kind = HeldBackWork::Kind::ring, .request = request});
        }
        return;
    }
    fire(request);
}

RingFlow::RingFlow(EngineContext& context, Parts parts)
    : m_context(context)
    , m_audio(parts.audio)
    , m_attention(parts.attention)
    , m_snoozes(parts.snoozes)
    , m_celebration(parts.celebration)
    , m_awakeCheck(parts.awakeCheck)
    , m_hardcoreCheck(parts.hardcoreCheck)
    , m_preview(parts.preview)
{
}

void RingFlow::fire(const RingRequest& request)
{
    // Trying an alarm in the editor must not keep a real one from ringing.
    if (m_context.session() && m_context.session()->isPreview())
        m_preview.end();
    if (const auto session = m_context.session()) {
        if (session->phase() == Phase::awakeCheck) {
            // A due ring does not wait behind a question the user may have
            // fallen asleep over; the question waits behind the ring.
            m_awakeCheck.setAside();
            startRing(request);
            return;
        }
        if (session->phase() != Phase::gentle) {
            m_context.holdBack(HeldBackWork{.kind = HeldBackWork::Kind::ring, .request = request});
            return;
        }
        // A snooze's return rings as itself, with its count: merged into a
        // sunrise of its alarm it would ring its occurrence afresh.
        const bool returnOfOccurrence = request.isSnoozeReturn() && request.occurrence;
        if (session->alarm().id == request.alarm.id && !returnOfOccurrence) {
            m_snoozes.showStatusItem();
            m_context.services.sounds.resetAnswerChimes();
            m_audio.prepareRing();
            ringFromSunrise(session, request.alarm, Loudness::normal);
            return;
        }
        // A due ring does not wait behind another alarm's sunrise, which can
        // last twenty minutes and more.
        giveWaySunrise();
    }
    startRing(request);
}

void RingFlow::startRing(const RingRequest& request)
{
    const Alarm& alarm = request.alarm;
    m_snoozes.showStatusItem();
    m_context.services.sounds.resetAnswerChimes();
    m_audio.prepareRing();

    const auto difficulty = alarm.missionDifficulty.harder(std::min(request.snoozeCount, snoozeDifficultySteps));
    auto session = makeSession(request, Phase::ringing, difficulty);
    session->setRecheck(request.isRecheck);
    m_context.setSession(session);
    m_context.showRingWindows(session, RingScreenLook::Mode::immersive);
    const bool video = m_attention.beginVideo(alarm, session);
    m_audio.start(alarm.sound, Loudness::normal, video ? 0.0f : static_cast<float>(alarm.volume), VolumeGuard::on);
    m_attention.startWatch(alarm, Loudness::normal);
    m_attention.startRingLimit(request.trigger);
}

void RingFlow::beginGentleWake(const Alarm& alarm)
{
    if (!alarm.gentleWake)
        return;
    if (m_context.session() || !m_context.heldBack.empty()) {
        // Held-back work and the flow on screen go first; the sunrise starts
        // (as far along as the clock is by then) once they are over.
        m_gentleWakeDeferred = true;
        return;
    }
    m_snoozes.showStatusItem();
    m_audio.prepareRing();
    // The alarm is imminent: the hold stands even where the ringing hold is
    // switched off, and after a ring that took over the screen let it go.
    m_context.services.power.preventSleepUntilAlarm();
    auto session = makeSession(RingRequest{.alarm = alarm}, Phase::gentle, alarm.missionDifficulty);
    const auto fireDate = alarm.nextFireDate(m_context.services.clock.now(), m_context.services.calendar());
    session->setScheduledFireDate(fireDate);
    session->setOccurrence(fireDate);
    session->setDueIn(m_context.services.calendar());
    m_context.setSession(session);
    m_context.showRingWindows(session, RingScreenLook::Mode::immersive);
    if (fireDate) {
        m_audio.startSunrise(session, *fireDate);
    } else {
        m_audio.start(alarm.sound, Loudness::normal, RingAudio::gentleStartVolume, VolumeGuard::off);
        m_audio.startRamp(session, static_cast<float>(alarm.volume), RingAudio::sunriseLead(alarm));
    }
}

void RingFlow::resumeKeptSnoozes()
{
    m_snoozes.resumeKept([this](const RingRequest& request) { fire(request); });
}

bool RingFlow::takeDeferredGentleWake()
{
    const bool deferred = m_gentleWakeDeferred;
    m_gentleWakeDeferred = false;
    return deferred;
}

// A sunrise leads up to one occurrence of its alarm. When that occurrence
// leaves the store (the alarm deleted, switched off, skipped or moved, or a
// change of zone moved its time) or the alarm's sunrise changed, the sunrise
// ends without a trace, and one that still has an occurrence begins again
// from its new lead. Whatever keeps its ring from taking over, no sunrise
// sounds past its occurrence and the ring limit after it.
void RingFlow::followSunrise()
{
    const auto session = m_context.session();
    if (!session || session->isPreview() || session->phase() != Phase::gentle)
        return;
    const auto occurrence = session->scheduledFireDate();
    const auto current =
        occurrence ? m_context.alarmWithOccurrence(session->alarm().id, *occurrence, m_context.services.calendar())
                   : std::nullopt;
    // An occurrence that already rang belongs to that ring and its snooze:
    // its sunrise has nothing to lead up to, and must not give up their ring.
    if (!current || !current->gentleWake || current->gentleWakeLeadMinutes != session->alarm().gentleWakeLeadMinutes
        || m_context.scheduler.isClaimed(current->id, *occurrence)) {
        endSunrise();
        return;
    }
    const auto now = m_context.services.clock.now();
    // The clock was set back before the lead began: left up, the sunrise would
    // sound for the hour the clock gave back as well.
    if (now < AlarmScheduler::gentleStart(*current, *occurrence) - sunriseClockSlack) {
        endSunrise();
        return;
    }
    const auto limit = m_attention.ringLimit(session->trigger());
    if (limit && now >= *occurrence + *limit)
        giveUp();
}

void RingFlow::endSunrise()
{
    m_audio.endRing();
    m_context.services.ringingWindows.dismiss();
    // The next pass would find a moved alarm's new lead; this one does so at once.
    m_gentleWakeDeferred = true;
    m_context.endFlow();
    m_context.standDown();
}

void RingFlow::giveWaySunrise()
{
    // The holds and the lid guard's protection stay: the ring that takes
    // over needs them at once.
    m_audio.stop();
    m_context.services.ringingWindows.dismiss();
    m_gentleWakeDeferred = true;
    m_context.clearSession();
}

void RingFlow::ringFromSunrise(const std::shared_ptr<RingingSession>& session, const Alarm& alarm,
                               Loudness loudness)
{
    if (!session || session->phase() != Phase::gentle)
        return;
    // From now on the occurrence is this ring's, until it is answered.
    if (const auto occurrence = session->scheduledFireDate())
        m_context.scheduler.claim(alarm.id, *occurrence);
    m_audio.stopRamp();
    const bool video = m_attention.beginVideo(alarm, session);
    const bool videoCarries = video && loudness == Loudness::normal;
    m_audio.start(alarm.sound, loudness, videoCarries ? 0.0f : static_cast<float>(alarm.volume), VolumeGuard::on);
    m_attention.startWatch(alarm, loudness);
    m_attention.startRingLimit(session->trigger());
    session->setSunriseProgress(1.0);
    session->setPhase(Phase::ringing);
}

std::shared_ptr<RingingSession> RingFlow::makeSession(const RingRequest& request, Phase phase,
                                                      MissionDifficulty difficulty)
{
    const Alarm& alarm = request.alarm;
    auto session = m_context.makeSession(alarm, difficulty, phase, alarm.missionList(), false, request.trigger);
    session->setIdleMinutes(request.idleMinutes);
    session->setSnoozeCount(request.snoozeCount);
    session->setOccurrence(request.occurrence);
    session->setDueIn(request.dueIn);
    return session;
}

// The one way a ring's sound ends for good: its watch, its sound and the
// raised outputs, its holds (unless another snooze stands on them), and its
// snoozes, pending or held back, which this ring answers.
void RingFlow::stopRinging(const Uuid& alarmId)
{
    m_attention.stopWatch();
    m_snoozes.cancel(alarmId);
    m_context.heldBack.dropSnoozeReturnsOf(alarmId);
    m_audio.endRing();
}

void RingFlow::startMission(const std::shared_ptr<RingingSession>& session)
{
    m_audio.prepareRing();
    ringFromSunrise(session, session->alarm(), Loudness::normal);
}

void RingFlow::solve(MissionOutcome outcome, const Alarm& alarm)
{
    const auto session = m_context.session();
    if (!session || (session->phase() != Phase::gentle && session->phase() != Phase::ringing))
        return;
    auto& store = m_context.services.store;
    auto& sounds = m_context.services.sounds;
    const auto now = m_context.services.clock.now();
    TimePoint dealtWith = dealtWithAt(*session, now);
    if (!session->scheduledFireDate() && session->phase() == Phase::gentle)
        dealtWith = alarm.nextFireDate(now, m_context.services.calendar()).value_or(now);

    // Up and solving: an awake check this ring took the screen from is
    // answered too. Dropped first, so the ring's end gives back its holds.
    m_awakeCheck.answered();
    stopRinging(alarm.id);

    if (session->trigger() == Trigger::idleGuard) {
        sounds.play(AppSound::up, 1.0f);
        m_context.services.ringingWindows.dismiss();
        followRing(RingRequest{.alarm = alarm, .trigger = Trigger::idleGuard, .idleMinutes = session->idleMinutes()});
        m_context.tickIdleGuardUnlessTicking();
        return;
    }

    const int oldStage = store.garden().stage();
    const GardenBefore before{.wasWilted = store.garden().isWilted(), .longestStreak = store.garden().longestStreak};
    if (!session->isRecheck()) {
        store.recordSuccessfulWake(outcome.extraClicks);
        store.markTriggered(alarm.id, dealtWith);
    }
    const auto& garden = store.garden();
    const int newStage = garden.stage();
    session->setOldStage(oldStage);
    session->setNewStage(newStage);
    session->setDidEvolve(oldStage < newStage);
    if (!session->didEvolve())
        sounds.play(AppSound::sunrise, 1.0f);
    session->setStreak(static_cast<int>(garden.currentStreak));
    session->setProgress(garden.progressToNextStage());

    if (alarm.prayerMinutes && *alarm.prayerMinutes >= 1 && !session->isRecheck())
        m_celebration.beginPrayer(session, before);
    else
        m_celebration.start(session, before);
}

void RingFlow::snooze(const Alarm& alarm)
{
    const auto session = m_context.session();
    if (!session)
        return;
    const RingRequest returning{.alarm = alarm,
                                .snoozeCount = snoozedOnceMore(session->snoozeCount()),
                                .trigger = session->trigger(),
                                .idleMinutes = session->idleMinutes(),
                                .isRecheck = session->isRecheck(),
                                .occurrence = session->occurrence(),
                                .dueIn = session->dueIn()};
    m_attention.stopWatch();
    m_audio.stop();
    auto& sounds = m_context.services.sounds;
    sounds.play(AppSound::snooze, 0.6f);
    sounds.play(AppSound::grumpy, 0.5f, grumpyDelay);
    m_context.services.ringingWindows.dismiss();

    const Millis length = std::chrono::minutes(std::max<std::int64_t>(alarm.snoozeMinutes, 1));
    m_snoozes.start(returning, length, [this](const RingRequest& request) { fire(request); });
    m_context.endFlow();
}

void RingFlow::giveUp()
{
    const auto session = m_context.session();
    if (!session || session->isPreview() || (session->phase() != Phase::ringing && session->phase() != Phase::gentle))
        return;
    const Alarm alarm = session->alarm();

    stopRinging(alarm.id);
    m_context.services.ringingWindows.dismiss();
    // Marked first: a held-back occurrence this ring dealt with must not ring.
    if (session->trigger() != Trigger::idleGuard)
        m_context.services.store.markTriggered(alarm.id, dealtWithAt(*session, m_context.services.clock.now()));
    m_context.scheduler.rescan();
    m_context.endFlow();

    if (session->trigger() == Trigger::idleGuard) {
        if (auto* idleGuard = m_context.late.idleGuard) {
            idleGuard->setAwaitingReturn(true);
            m_context.tickIdleGuardUnlessTicking();
        }
    }
    m_context.standDown();
}

// What follows a ring the user answered, once its screens are over: its
// hardcore check (after the work held back meanwhile), its awake check's
// wait, or nothing, and the program steps back.
void RingFlow::followRing(const RingRequest& ring)
{
    // An alarm that fell due meanwhile is held back before the check joins
    // the queue: it goes first.
    m_context.scheduler.rescan();
    if (ring.alarm.hardcoreCheck.value_or(false)) {
        m_context.endFlow(HeldBackWork{.kind = HeldBackWork::Kind::hardcoreCheck, .request = ring});
        return;
    }
    // Pending before the flow ends, so the holds it stands on stay.
    const bool awakeCheck = ring.alarm.awakeCheck.value_or(false);
    if (awakeCheck)
        m_awakeCheck.schedule(ring);
    m_context.endFlow();
    if (!awakeCheck)
        m_context.standDown();
}

} // namespace quellora
