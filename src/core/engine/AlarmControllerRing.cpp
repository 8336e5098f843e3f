// Starting a ring (gentle wake or fire), its volume, guard and limit, and the
// three ways it ends: solved, snoozed, given up.
#include "core/engine/AlarmController.h"

#include "core/ports/AlarmAudio.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/IdleGuardControl.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"

#include <algorithm>
#include <chrono>

namespace quellora {

namespace {

// Drives a ring from its start to its end around one current session. A ring enters through
// beginGentleWake, which ramps sound and sunrise up, or through fire, which either turns that
// gentle session into a ring, builds a new one, or holds the request back while another flow is
// up. The session's callbacks then lead to solveMission or snooze, and the ring limit timer to
// giveUpRinging. All three stop the sound first through stopRingSound, while the session still
// exists. Output volumes saved by ensureAudible survive a snooze and are restored only when the
// ring is solved or given up.
constexpr float gentleStartVolume = 0.04f;

Millis minutes(std::int64_t count)
{
    return Millis(count * 60 * 1000);
}

} // namespace

// Decides what a due occurrence means while a flow is already up. A gentle wake of the same alarm
// is promoted through fire, and a preview does not count as a flow, since fire ends it.
void AlarmController::onScheduledFire(const Alarm& alarm, TimePoint occurrence)
{
    if (m_session && !m_session->isPreview()) {
        const bool sameAlarm = m_session->alarm().id == alarm.id;
        if (sameAlarm && m_session->phase() == Phase::gentle) {
            fire(alarm, 0, Trigger::scheduled, 0, false);
        } else if (sameAlarm && m_session->scheduledFireDate() == occurrence && !m_session->isRecheck()) {
            // The user already started this occurrence from its gentle wake.
        } else {
            // Another ring of the same alarm (an Idle Guard ring, a snooze's
            // return) does not stand for this occurrence: it rings after it.
            holdBack(HeldBack{HeldBack::Kind::fire, alarm, 0, Trigger::scheduled, 0, false, occurrence});
        }
        return;
    }
    fire(alarm, 0, Trigger::scheduled, 0, false);
}

// The snooze count, trigger, idle minutes and recheck flag travel with the ring, so one held back
// here or returning from a snooze keeps its history.
void AlarmController::fire(const Alarm& alarm, int snoozeCount, Trigger trigger, int idleMinutes, bool recheck)
{
    // Trying an alarm in the editor must not keep a real one from ringing.
    if (m_session && m_session->isPreview())
        endPreview();
    if (m_session) {
        // The gentle session is kept and promoted, so its windows and its scheduled fire date
        // carry over into the ring.
        if (m_session->alarm().id == alarm.id && m_session->phase() == Phase::gentle) {
            startLidProtection();
            clearPendingSnooze();
            m_sounds.resetAnswerChimes();
            startRingingFromGentle(alarm, m_session);
            return;
        }
        holdBack(HeldBack{HeldBack::Kind::fire, alarm, snoozeCount, trigger, idleMinutes, recheck, std::nullopt});
        return;
    }

    startLidProtection();
    clearPendingSnooze();
    m_sounds.resetAnswerChimes();
    ensureAudible();
    takeRingingHold();

    // Each snooze makes the mission one step harder, by at most two steps and never above 5:
    // difficulty 2 after one snooze gives 3, difficulty 4 after three snoozes gives 5.
    const auto difficulty =
        std::min<std::int64_t>(alarm.missionDifficulty + std::min(snoozeCount, 2), 5);
    auto session = makeSession(alarm, Phase::ringing, static_cast<int>(difficulty), snoozeCount, trigger, idleMinutes);
    session->setRecheck(recheck);
    setSession(session);
    showRingWindows(session, true);
    // Decided before the sound starts, because a video that carries the ring needs the sound to
    // begin at 0. The sound still runs silently, so soundBehindVideo only has to raise its volume.
    const bool video = beginVideo(alarm, session);
    m_audio.start(alarm.sound, false, video ? 0.0f : static_cast<float>(alarm.volume));
    startVolumeGuard();
    startInactivityWatch(alarm, false);
    startRingLimit(trigger);
}

// Starts the quiet lead-in. The volume guard, inactivity watch and ring limit are left out here;
// they begin in startRingingFromGentle once the real ring starts.
void AlarmController::beginGentleWake(const Alarm& alarm)
{
    if (m_session || !alarm.gentleWake)
        return;
    startLidProtection();
    clearPendingSnooze();
    ensureAudible();
    takeRingingHold();
    const auto difficulty = std::min<std::int64_t>(alarm.missionDifficulty, 5);
    auto session = makeSession(alarm, Phase::gentle, static_cast<int>(difficulty), 0, Trigger::scheduled, 0);
    // Ties the session to its occurrence. onScheduledFire uses the date to recognise a ring that
    // was started early, and solveMission to mark the right occurrence as done.
    session->setScheduledFireDate(alarm.nextFireDate(m_clock.now(), m_calendar()));
    setSession(session);
    showRingWindows(session, true);
    m_audio.start(alarm.sound, false, gentleStartVolume);
    // A lead of 0 or less counts as one minute, so the ramp then lasts 60 000 ms.
    startRamp(static_cast<float>(alarm.volume), minutes(std::max<std::int64_t>(alarm.gentleWakeLeadMinutes, 1)),
              session);
}

// Reached from fire at the alarm's time, or earlier when the user starts the mission. The phase
// check makes a second call harmless, as the first one has moved the session to ringing.
void AlarmController::startRingingFromGentle(const Alarm& alarm, const std::shared_ptr<RingingSession>& session)
{
    if (!session || session->phase() != Phase::gentle)
        return;
    // The ramp has to stop first: its next tick would overwrite the volume set below, and the
    // sunrise progress too.
    stopRamp();
    ensureAudible();
    takeRingingHold();
    const bool video = beginVideo(alarm, session);
    m_audio.start(alarm.sound, false, video ? 0.0f : static_cast<float>(alarm.volume));
    startVolumeGuard();
    startInactivityWatch(alarm, false);
    startRingLimit(session->trigger());
    session->setSunriseProgress(1.0);
    session->setPhase(Phase::ringing);
}

std::shared_ptr<RingingSession> AlarmController::makeSession(const Alarm& alarm, Phase phase, int difficulty,
                                                             int snoozeCount, Trigger trigger, int idleMinutes)
{
    auto session = std::make_shared<RingingSession>(alarm, difficulty, phase, alarm.missionList(), false, trigger,
                                                    m_sounds);
    session->setIdleMinutes(idleMinutes);
    session->setSnoozeCount(snoozeCount);
    const auto alive = m_lifetime.weak();
    // The callbacks live in the session, so a strong pointer to it would keep it alive forever.
    // The weak one also lets isCurrent turn away a late call from a session that has since been
    // replaced.
    const WeakSession weak = session;
    session->onSolved = [this, alive, weak, alarm](MissionOutcome outcome) {
        if (alive.lock() && isCurrent(weak))
            solveMission(outcome, alarm);
    };
    session->onSnooze = [this, alive, weak, alarm] {
        if (alive.lock() && isCurrent(weak))
            snooze(alarm);
    };
    session->onStartMission = [this, alive, weak, alarm] {
        if (alive.lock() && isCurrent(weak))
            startRingingFromGentle(alarm, m_session);
    };
    return session;
}

void AlarmController::clearPendingSnooze()
{
    // Any ring brings the status item back. A snooze of another alarm that is
    // still running stays pending: its return must not be forgotten.
    if (!m_statusItemHiddenForSnooze)
        return;
    m_statusItemHiddenForSnooze = false;
    if (m_appDelegate)
        m_appDelegate->setMenuBarHiddenForSnooze(false, std::nullopt);
}

void AlarmController::ensureAudible()
{
    const auto& current = settings();
    float floor = 0.0f;
    bool unmute = true;
    // With the floor enforced, the unmute setting is passed along as it is. Without it, outputs
    // are only unmuted, with a floor of 0, and if unmuting is off too nothing is touched or saved.
    if (current.enforceVolumeFloor) {
        floor = static_cast<float>(current.volumeFloor);
        unmute = current.unmuteOnAlarm;
    } else if (!current.unmuteOnAlarm) {
        return;
    }
    const auto states = m_volume.enforceAudibleEverywhere(floor, unmute);
    // The first state saved for an output is the one from before the first
    // ring; later calls (a snooze's return, a re-ring) never replace it with
    // an already raised volume.
    auto saved = m_savedAudio.value_or(std::vector<SavedVolume>{});
    for (const auto& state : states) {
        const bool known = std::any_of(saved.begin(), saved.end(),
                                       [&](const SavedVolume& entry) { return entry.device == state.device; });
        if (!known)
            saved.push_back(state);
    }
    m_savedAudio = std::move(saved);
}

void AlarmController::takeRingingHold()
{
    if (settings().keepAwakeWhileRinging)
        m_power.holdAwakeForRinging();
}

// Raises volume and sunrise together from fromProgress to 1. A wake from sleep passes the progress
// already reached, so the ramp continues instead of starting over.
void AlarmController::startRamp(float target, Millis duration, const std::shared_ptr<RingingSession>& session,
                                double fromProgress)
{
    stopRamp();
    m_rampStart = m_clock.now();
    // At least 1 ms, so the division in the tick cannot be by zero.
    const double total = std::max<double>(static_cast<double>(duration.count()), 1.0);
    m_rampTimer = m_timers.repeating(Millis(200), guardedFor(session, [this, target, total, fromProgress](
                                                                          RingingSession& current) {
        if (!m_rampStart)
            return;
        const double elapsed = static_cast<double>((m_clock.now() - *m_rampStart).count());
        // Progress comes from the clock rather than from counting ticks, so late ticks do not
        // stretch the ramp. From 0.5, halfway through the duration, p is 0.75; with a target of
        // 0.84 the volume is 0.75 * 0.8 + 0.04 = 0.64.
        const double p = std::min(fromProgress + (1.0 - fromProgress) * elapsed / total, 1.0);
        const float volume = static_cast<float>(p) * (target - gentleStartVolume) + gentleStartVolume;
        m_audio.setVolume(volume);
        current.setSunriseProgress(p);
        if (p >= 1.0)
            stopRamp();
    }));
}

void AlarmController::stopRamp()
{
    m_rampTimer.reset();
    m_rampStart.reset();
}

void AlarmController::startVolumeGuard()
{
    m_volumeGuardTimer.reset();
    if (!settings().enforceVolumeFloor && !settings().unmuteOnAlarm)
        return;
    m_volumeGuardTimer = m_timers.repeating(Millis(1000), guarded([this] {
        // Settings are read on each tick, so a change made during the ring takes effect within
        // about a second. A guard that was not started because both settings were off does not
        // pick up later changes.
        const auto& current = settings();
        const std::optional<float> floor =
            current.enforceVolumeFloor ? std::optional<float>(static_cast<float>(current.volumeFloor)) : std::nullopt;
        m_volume.holdAudible(floor, current.unmuteOnAlarm);
    }));
}

int AlarmController::ringLimitMinutes(Trigger trigger) const
{
    const auto limit = trigger == Trigger::idleGuard ? settings().idleGuardConfig().effectiveRingLimitMinutes()
                                                     : settings().effectiveRingLimitMinutes();
    // 0 means no limit, and startRingLimit then sets no timer. The cap of 525 600 minutes keeps
    // the value within int.
    return limit < 1 ? 0 : static_cast<int>(std::min<std::int64_t>(limit, 24 * 60 * 365));
}

void AlarmController::startRingLimit(Trigger trigger)
{
    m_ringLimitTimer.reset();
    const int limit = ringLimitMinutes(trigger);
    if (limit == 0)
        return;
    m_ringLimitTimer = m_timers.once(minutes(limit), guarded([this] { giveUpRinging(); }));
}

// Shared by the three endings. It must run before clearSession, because stopInactivityWatch resets
// the quiet and video state on the current session.
void AlarmController::stopRingSound()
{
    stopRamp();
    stopInactivityWatch();
    m_ringLimitTimer.reset();
    m_audio.stop();
    m_volumeGuardTimer.reset();
}

void AlarmController::restoreSavedAudio()
{
    if (!m_savedAudio)
        return;
    m_volume.restore(*m_savedAudio);
    m_savedAudio.reset();
}

void AlarmController::cancelSnoozeFor(const Uuid& alarmId)
{
    const auto before = m_snoozes.size();
    m_snoozes.erase(std::remove_if(m_snoozes.begin(), m_snoozes.end(),
                                   [&](const PendingSnooze& snooze) { return snooze.alarmId == alarmId; }),
                    m_snoozes.end());
    // Listeners hear about it only if an entry was really removed, so calling this for an alarm
    // without a snooze is silent.
    if (m_snoozes.size() != before)
        changed.notify();
}

void AlarmController::solveMission(MissionOutcome outcome, const Alarm& alarm)
{
    const auto session = m_session;
    if (!session || (session->phase() != Phase::gentle && session->phase() != Phase::ringing))
        return;
    const auto now = m_clock.now();
    TimePoint dealtWith = now;
    // An alarm solved during its gentle wake counts for the coming occurrence, not for the present
    // moment: solved at 6:50 for 7:00, it is marked with 7:00. Marking it with 6:50 would not name
    // the occurrence that was dealt with.
    if (session->scheduledFireDate())
        dealtWith = *session->scheduledFireDate();
    else if (session->phase() == Phase::gentle)
        dealtWith = alarm.nextFireDate(now, m_calendar()).value_or(now);

    stopRingSound();
    cancelSnoozeFor(alarm.id);
    restoreSavedAudio();
    m_power.releaseRingingHold();
    m_power.releasePreFireHold();

    // An Idle Guard ring ends here: it records no wake, marks no occurrence and shows no
    // celebration.
    if (session->trigger() == Trigger::idleGuard) {
        m_sounds.play(AppSound::up, 1.0f);
        finishIdleGuardRing(alarm, session->idleMinutes());
        return;
    }

    const auto& gardenBefore = m_store.garden();
    // Stage, wilting and best streak are read before recordSuccessfulWake, since the comparison
    // and the celebration need the values from before this wake.
    const int oldStage = gardenBefore.stage();
    const bool wasWilted = gardenWilted();
    const auto oldBest = gardenBefore.longestStreak;
    // A recheck repeats a wake that was already counted, so it must not add to the garden again;
    // it also skips the prayer below.
    if (!session->isRecheck()) {
        m_store.recordSuccessfulWake(outcome.extraClicks);
        m_store.markTriggered(alarm.id, dealtWith);
    }
    const auto& garden = m_store.garden();
    const int newStage = garden.stage();
    session->setOldStage(oldStage);
    session->setNewStage(newStage);
    session->setDidEvolve(oldStage < newStage);
    if (!session->didEvolve())
        m_sounds.play(AppSound::sunrise, 1.0f);
    session->setStreak(static_cast<int>(garden.currentStreak));
    session->setProgress(garden.progressToNextStage());

    if (alarm.prayerMinutes && *alarm.prayerMinutes >= 1 && !session->isRecheck())
        beginPrayer(session, wasWilted, oldBest);
    else
        startCelebration(session, wasWilted, oldBest);
}

void AlarmController::finishIdleGuardRing(const Alarm& alarm, int idleMinutes)
{
    m_ringingWC.dismiss();
    clearSession();
    m_scheduler.rescan();
    startPostRingCheck(alarm, Trigger::idleGuard, idleMinutes);
    tickIdleGuardUnlessTicking();
}

// Ends this ring but not the whole affair: saved volumes and the ringing hold stay in place, and
// no occurrence is marked as triggered.
void AlarmController::snooze(const Alarm& alarm)
{
    const auto session = m_session;
    if (!session)
        return;
    const int count = session->snoozeCount() + 1;
    const auto trigger = session->trigger();
    const int idleMinutes = session->idleMinutes();
    const bool recheck = session->isRecheck();

    stopRingSound();
    m_sounds.play(AppSound::snooze, 0.6f);
    m_sounds.play(AppSound::grumpy, 0.5f, Millis(1200));
    m_ringingWC.dismiss();

    const auto length = minutes(std::max<std::int64_t>(alarm.snoozeMinutes, 1));
    // Removes an earlier entry for this alarm, so it has at most one pending return.
    cancelSnoozeFor(alarm.id);
    const Alarm copy = alarm;
    const Uuid id = alarm.id;
    Timer timer = m_timers.once(length, guarded([this, copy, id, count, trigger, idleMinutes, recheck] {
        cancelSnoozeFor(id);
        fire(copy, count, trigger, idleMinutes, recheck);
    }));
    m_snoozes.push_back(PendingSnooze{id, std::move(timer)});
    // The pending snooze is stored before the session goes, because handleUpcoming may cancel
    // hardware wakes once neither exists.
    clearSession();

    m_statusItemHiddenForSnooze = true;
    if (m_appDelegate)
        m_appDelegate->setMenuBarHiddenForSnooze(true, length + Millis(15'000));
    m_power.preventSleepUntilAlarm();
    // The wake is set for the moment the snooze ends: a 9-minute snooze plans it 540 s from now.
    if (settings().wakeMacFromSleep)
        m_power.scheduleWake(m_clock.now() + length);
}

void AlarmController::giveUpRinging()
{
    const auto session = m_session;
    // The limit applies to a real ring that is still ringing; in a later phase such as the prayer
    // or the celebration the timer changes nothing.
    if (!session || session->isPreview() || session->phase() != Phase::ringing)
        return;
    const Alarm alarm = session->alarm();
    const auto trigger = session->trigger();

    stopRingSound();
    cancelSnoozeFor(alarm.id);
    restoreSavedAudio();
    m_power.releaseRingingHold();
    m_power.releasePreFireHold();
    m_ringingWC.dismiss();
    clearSession();

    // An unanswered Idle Guard ring puts the guard into waiting for the user's return. Other rings
    // mark their occurrence as triggered, by its scheduled date if the session has one and
    // otherwise by the current time.
    if (trigger == Trigger::idleGuard) {
        if (m_idleGuard) {
            m_idleGuard->setAwaitingReturn(true);
            tickIdleGuardUnlessTicking();
        }
    } else {
        m_store.markTriggered(alarm.id, session->scheduledFireDate().value_or(m_clock.now()));
    }
    // Rescanned after the session is cleared and the occurrence marked, so the scheduler works
    // from the finished state.
    m_scheduler.rescan();
    stopLidProtection();
    hideToMenuBar();
}

} // namespace quellora
