// From the solved missions to the menu bar: the prayer time with its
// reminders and re-ring, the good-morning celebration, the choice of the check
// that follows, and the early-wake celebration of a skipped alarm.
#include "core/engine/AlarmController.h"

#include "core/ports/EffectSounds.h"
#include "core/ports/EvolutionJinglePlayer.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"
#include "core/ports/WeatherService.h"

#include <algorithm>
#include <array>

namespace quellora {

namespace {

struct PrayerReminder {
    Millis at; // from the end of the prayer time
    float volume;
    AppSound sound;
};

// Keep the entries in rising order of `at`: prayerTimeEnded looks only at the next one not yet
// played, so an earlier time placed after a later one would wait for it. The last entry, at 100 s,
// leaves 20 s to answer before prayerAnswerWindow closes.
constexpr std::array<PrayerReminder, 6> prayerReminders = {{
    {Millis(0), 0.45f, AppSound::up},
    {Millis(20'000), 0.55f, AppSound::ask},
    {Millis(40'000), 0.65f, AppSound::ask},
    {Millis(60'000), 0.75f, AppSound::ask},
    {Millis(80'000), 0.85f, AppSound::ask},
    {Millis(100'000), 0.95f, AppSound::ask},
}};
constexpr Millis prayerAnswerWindow{120'000};
constexpr std::int64_t shortestPrayerMinutes = 5;
constexpr Millis evolutionDelay{600};
constexpr Millis celebrationWithEvolution{22'100};
constexpr Millis celebrationPlain{10'000};
constexpr Millis earlyWakeHorizon{7'200'000};

} // namespace

// Puts the session into the prayer phase and starts the single timer that leads to
// prayerTimeEnded. wasWilted and oldBest are only carried along, for the choice of sound once the
// celebration begins.
void AlarmController::beginPrayer(const std::shared_ptr<RingingSession>& session, bool wasWilted,
                                  std::int64_t oldBest)
{
    // Held until the user's amen, or until the answer window runs out in prayerTimeEnded.
    m_power.holdAwakeForRinging();
    // An unset time and one below five minutes both become five: 3 gives 5, 20 stays 20.
    const auto minutes = std::max(session->alarm().prayerMinutes.value_or(shortestPrayerMinutes), shortestPrayerMinutes);
    const Millis length(minutes * 60 * 1000);
    session->setPrayerMinutes(static_cast<int>(std::min<std::int64_t>(minutes, 24 * 60)));
    session->setPrayerDone(false);
    session->setPrayerEnds(m_clock.now() + length);
    const auto alive = m_lifetime.weak();
    const WeakSession weak = session;
    // An amen counts only once the prayer time is over: before that prayerDone is false and the
    // call does nothing, so the prayer cannot be cut short.
    session->onAmen = [this, alive, weak, wasWilted, oldBest] {
        if (!alive.lock() || !isCurrent(weak))
            return;
        const auto current = m_session;
        if (current->phase() != Phase::prayer || !current->prayerDone())
            return;
        endPrayerTimers();
        m_power.releaseRingingHold();
        startCelebration(current, wasWilted, oldBest);
    };
    session->setPhase(Phase::prayer);
    m_prayerTimer = m_timers.once(length, guardedFor(session, [this](RingingSession&) {
        prayerTimeEnded(m_session);
    }));
}

// Plays the first reminder at once, then checks every second whether the next is due. Without an
// amen within 120 s the reminders stop and the alarm rings again.
void AlarmController::prayerTimeEnded(const std::shared_ptr<RingingSession>& session)
{
    if (session->phase() != Phase::prayer)
        return;
    session->setPrayerDone(true);
    const auto start = m_clock.now();
    // Shared because playNext is copied into the timer's callback: the direct call below and the
    // later ticks must advance the same count, or the first reminder would play twice.
    auto played = std::make_shared<std::size_t>(0);
    auto playNext = [this, played] {
        if (*played >= prayerReminders.size())
            return;
        const auto& reminder = prayerReminders[*played];
        m_sounds.play(reminder.sound, reminder.volume);
        ++*played;
    };
    playNext();
    m_prayerReminder = m_timers.repeating(Millis(1000), guardedFor(session, [this, start, played, playNext](
                                                                                RingingSession& current) {
        if (current.phase() != Phase::prayer)
            return;
        const auto elapsed = m_clock.now() - start;
        // At most one reminder plays per tick. When ticks come late, say at 45 s with two played,
        // the one due at 40 s plays now and the next waits for 60 s.
        if (*played < prayerReminders.size() && elapsed >= prayerReminders[*played].at)
            playNext();
        if (elapsed >= prayerAnswerWindow) {
            endPrayerTimers();
            m_power.releaseRingingHold();
            // escalateAwakeCheck passes these two members on to the ring, so they are set first;
            // otherwise the ring would carry the values of an earlier check.
            m_checkTrigger = Trigger::scheduled;
            m_checkIdleMinutes = 0;
            // Copied, because escalateAwakeCheck clears the session before it rings this alarm.
            const Alarm alarm = current.alarm();
            escalateAwakeCheck(alarm);
        }
    }));
}

void AlarmController::endPrayerTimers()
{
    m_prayerTimer.reset();
    m_prayerReminder.reset();
}

// Reached from an amen with the prayer timers already stopped. Sets up the good-morning screen,
// which ends through onStartDay or the automatic dismissal; both lead to finishCelebration.
void AlarmController::startCelebration(const std::shared_ptr<RingingSession>& session, bool wasWilted,
                                       std::int64_t oldBest)
{
    // An evolution gets a start time instead of a sound here, and a recheck gets neither.
    // Otherwise a revived garden goes before a new record, and the star is what remains.
    if (session->didEvolve()) {
        session->setEvolutionStart(m_clock.now() + evolutionDelay);
    } else if (!session->isRecheck()) {
        if (wasWilted) {
            m_sounds.play(AppSound::revive, 1.0f, Millis(2400));
            m_sounds.play(AppSound::giggle, 0.8f, Millis(3300));
        } else if (oldBest > 0 && oldBest < m_store.garden().currentStreak) {
            // A record needs an earlier best to beat: a best of 5 and a streak of 6 play it, while
            // a best of 0 and a streak of 1 play the star.
            m_sounds.play(AppSound::record, 1.0f, Millis(2400));
        } else {
            m_sounds.play(AppSound::star, 1.0f, Millis(2400));
        }
    }
    session->onStartDay = guardedFor(session, [this](RingingSession&) { finishCelebration(); });
    session->setPhase(Phase::celebration);
    scheduleCelebrationAutoDismiss(session);
    if (settings().showWeather)
        fetchWeatherFor(session);
}

// The session must have its evolution flag by now, since that decides between 22.1 s and 10 s.
void AlarmController::scheduleCelebrationAutoDismiss(const std::shared_ptr<RingingSession>& session)
{
    const auto wait = session->didEvolve() ? celebrationWithEvolution : celebrationPlain;
    m_celebrationAutoDismissTimer = m_timers.once(wait, guardedFor(session, [this](RingingSession& current) {
        if (current.phase() == Phase::celebration)
            finishCelebration();
    }));
}

void AlarmController::fetchWeatherFor(const std::shared_ptr<RingingSession>& session)
{
    // The answer may come after the controller or the session has gone. The callback holds both
    // weakly, so it neither keeps the session alive nor touches a controller that was destroyed.
    m_weather.fetch([alive = m_lifetime.weak(), weak = WeakSession(session)](
                        std::shared_ptr<const WeatherInfo> info) {
        if (!alive.lock())
            return;
        if (auto current = weak.lock())
            current->setWeather(std::move(info));
    });
}

// Ends both the celebration after a ring and the early-wake one. Only the first goes on to a
// check; an early wake had no ring to follow up.
void AlarmController::finishCelebration()
{
    m_celebrationAutoDismissTimer.reset();
    m_jingle.stop();
    // Taken before clearSession, as the alarm and the early-wake flag are still needed below.
    const auto noted = m_session;
    m_ringingWC.dismiss();
    clearSession();
    m_scheduler.rescan();
    if (noted && noted->isEarlyWake())
        return;
    if (!noted) {
        stopLidProtection();
        hideToMenuBar();
        return;
    }
    const Alarm alarm = noted->alarm();
    startPostRingCheck(alarm, Trigger::scheduled, 0);
}

// The hardcore check wins when both checks are switched on, and an unset option counts as off. The
// trigger and idle minutes are stored first, for the ring that a failed check starts.
void AlarmController::startPostRingCheck(const Alarm& alarm, Trigger trigger, int idleMinutes)
{
    m_checkTrigger = trigger;
    m_checkIdleMinutes = idleMinutes;
    if (alarm.hardcoreCheck.value_or(false)) {
        startHardcoreCheck(alarm);
    } else if (alarm.awakeCheck.value_or(false)) {
        scheduleAwakeCheck(alarm);
    } else {
        stopLidProtection();
        hideToMenuBar();
    }
}

// Skips the alarm's next occurrence and celebrates only if three things hold: it was an early
// wake, the garden rose a stage through the skip, and no session is up.
void AlarmController::skipNext(const Uuid& alarmId)
{
    const int stageBefore = m_store.garden().stage();
    const auto now = m_clock.now();
    const auto calendar = m_calendar();
    bool earlyWake = false;
    for (const auto& alarm : m_store.alarms()) {
        if (alarm.id != alarmId)
            continue;
        // Asked before the skip, while the occurrence is still the next one. At 05:30 an alarm for
        // 07:00 counts as an early wake; at 23:30 one for 00:30 does not, as it falls on another
        // day.
        const auto occurrence = alarm.nextFireDate(now, calendar);
        earlyWake = occurrence && *occurrence - now <= earlyWakeHorizon && calendar.isSameDay(*occurrence, now);
        break;
    }
    m_store.skipNextOccurrence(alarmId);
    m_scheduler.rescan();
    syncLaunchAgentSchedule();
    const int stageAfter = m_store.garden().stage();
    if (!earlyWake || stageBefore >= stageAfter || m_session)
        return;
    // Looked up anew, because the skip has written to the store since the first search.
    for (const auto& alarm : m_store.alarms()) {
        if (alarm.id == alarmId) {
            const Alarm copy = alarm;
            presentEarlyWakeEvolution(copy, stageBefore, stageAfter);
            return;
        }
    }
}

// Builds a celebration without a ring before it. The early-wake flag is what makes
// finishCelebration stop short of a check, and didEvolve selects the longer display time.
void AlarmController::presentEarlyWakeEvolution(const Alarm& alarm, int from, int to)
{
    auto session = std::make_shared<RingingSession>(alarm, static_cast<int>(alarm.missionDifficulty),
                                                    Phase::celebration, std::vector<MissionType>{MissionType::tap},
                                                    false, Trigger::scheduled, m_sounds);
    const auto& garden = m_store.garden();
    session->setEarlyWake(true);
    session->setOldStage(from);
    session->setNewStage(to);
    session->setDidEvolve(true);
    session->setStreak(static_cast<int>(garden.currentStreak));
    session->setProgress(garden.progressToNextStage());
    session->setEvolutionStart(m_clock.now() + evolutionDelay);
    session->onStartDay = guardedFor(session, [this](RingingSession&) { finishCelebration(); });
    session->onExit = guardedFor(session, [this](RingingSession&) { finishCelebration(); });
    setSession(session);
    m_ringingWC.show(session, settings().use24HourClock, to, false, false);
    scheduleCelebrationAutoDismiss(session);
    if (settings().showWeather)
        fetchWeatherFor(session);
}

} // namespace quellora
