/*
 * Carries a session from its solved ring to the closing of its window: an optional prayer, then
 * the celebration, then the handover to what follows. beginPrayer() keeps the garden's earlier
 * state until amen() passes it to start(); a prayer left unanswered goes back to ringing instead.
 * presentEarlyWake() enters directly at the celebration. Both ways in share one dismiss timer and
 * end in finish(), which reads the early-wake mark to choose how the flow closes.
 */
#include "core/engine/Celebration.h"

#include "core/engine/EngineContext.h"
#include "core/engine/EngineStore.h"
#include "core/engine/PrayerReminders.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/EvolutionJinglePlayer.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"
#include "core/ports/WeatherService.h"

#include <algorithm>
#include <chrono>

namespace quellora {

namespace {

using Phase = RingingSession::Phase;

// Counted from the end of the prayer time, not from its beginning.
constexpr Millis prayerAnswerWindow = std::chrono::minutes(2);
// How often the reminders are checked, so one may sound up to about a second after its set time.
constexpr Millis reminderTick{1000};
// Serves twice: as the length when the alarm names none, and as the floor after clamping.
constexpr std::int64_t shortestPrayerMinutes = 5;
constexpr Millis celebrationSoundDelay{2400};
// Later than the revive sound, so that the giggle follows it by 0.9 s.
constexpr Millis giggleDelay{3300};

} // namespace

Celebration::Celebration(EngineContext& context) : m_context(context) {}

void Celebration::beginPrayer(const std::shared_ptr<RingingSession>& session, GardenBefore before)
{
    m_context.services.power.holdAwakeForRinging();
    // The length may come from an edited state file or a record built in
    // code: held to the offered range before it becomes milliseconds.
    const auto minutes = std::max(Alarm::prayerMinutesRange.clamp(
                                      session->alarm().prayerMinutes.value_or(shortestPrayerMinutes)),
                                  shortestPrayerMinutes);
    const Millis length = std::chrono::minutes(minutes);
    session->setPrayerMinutes(static_cast<int>(minutes));
    session->setPrayerDone(false);
    session->setPrayerEnds(m_context.services.clock.now() + length);
    // start() compares against the garden as it was before this wake, and by the time amen() calls
    // it the caller's value is gone.
    m_prayerBefore = before;
    // The phase changes only after length, done flag and end time are in place, so nobody meets a
    // prayer without them.
    session->setPhase(Phase::prayer);
    // The guard hands its callback a plain reference, while prayerTimeEnded() takes the shared
    // pointer; hence the lookup in the context.
    m_prayerTimer = m_context.services.timers.once(
        length, m_context.guardedFor(session, [this](RingingSession&) { prayerTimeEnded(m_context.session()); }));
}

// Works before and after the prayer time is up: ending both timers stops the pending end of the
// prayer as well as reminders already running, and with them the ring that an unanswered prayer
// would bring.
void Celebration::amen(const std::shared_ptr<RingingSession>& session)
{
    endPrayerTimers();
    m_context.releaseRingingHold();
    start(session, m_prayerBefore);
}

void Celebration::prayerTimeEnded(const std::shared_ptr<RingingSession>& session)
{
    if (session->phase() != Phase::prayer)
        return;
    session->setPrayerDone(true);
    // Both the reminder times and the answer window are measured from here.
    const auto start = m_context.services.clock.now();
    // Shared, because playNext is copied into the timer's callback: the call made at once and the
    // later ones must move the same counter.
    auto played = std::make_shared<std::size_t>(0);
    auto playNext = [this, played] {
        if (*played >= prayerReminders.size())
            return;
        const auto& reminder = prayerReminders[*played];
        m_context.services.sounds.play(reminder.sound, reminder.volume);
        ++*played;
    };
    // The first reminder sounds at once, whatever time its entry carries; the entries after it
    // wait for theirs.
    playNext();
    m_prayerReminder = m_context.services.timers.repeating(
        reminderTick, m_context.guardedFor(session, [this, start, played, playNext](RingingSession& current) {
            if (current.phase() != Phase::prayer)
                return;
            const auto elapsed = m_context.services.clock.now() - start;
            // At most one reminder per tick, so several that are overdue together follow each
            // other a second apart. One due in the tick that closes the window is still started,
            // as this check comes first.
            if (*played < prayerReminders.size() && elapsed >= prayerReminders[*played].at)
                playNext();
            if (elapsed < prayerAnswerWindow)
                return;
            // Unanswered: the alarm rings again, as a scheduled ring that
            // records no second wake.
            endPrayerTimers();
            m_context.releaseRingingHold();
            const Alarm alarm = current.alarm();
            m_context.services.ringingWindows.dismiss();
            m_context.endFlow(HeldBackWork{.kind = HeldBackWork::Kind::ring,
                                           .request = RingRequest{.alarm = alarm, .isRecheck = true}});
        }));
}

void Celebration::endPrayerTimers()
{
    m_prayerTimer.reset();
    m_prayerReminder.reset();
}

// Needs the evolution mark on the session and the garden in the store to be up to date already,
// since both decide what is heard. An evolution plays none of these sounds and only gets its start
// time; a recheck without one stays silent here.
void Celebration::start(const std::shared_ptr<RingingSession>& session, GardenBefore before)
{
    auto& sounds = m_context.services.sounds;
    if (session->didEvolve()) {
        session->setEvolutionStart(m_context.services.clock.now() + evolutionDelay);
    } else if (!session->isRecheck()) {
        if (before.wasWilted) {
            sounds.play(AppSound::revive, 1.0f, celebrationSoundDelay);
            // Overlaps in one choice with the revive sound: a garden that had wilted gets both,
            // and a record streak reached at the same time is not announced.
            sounds.play(AppSound::giggle, 0.8f, giggleDelay);
        } else if (before.longestStreak > 0 && before.longestStreak < m_context.services.store.garden().currentStreak) {
            // A record needs an earlier streak to beat: going from a longest of 7 to a current 8
            // counts, while a first streak, from 0 to 1, gets the star.
            sounds.play(AppSound::record, 1.0f, celebrationSoundDelay);
        } else {
            sounds.play(AppSound::star, 1.0f, celebrationSoundDelay);
        }
    }
    session->setPhase(Phase::celebration);
    scheduleAutoDismiss(session);
    if (m_context.settings().showWeather)
        fetchWeatherFor(session);
}

void Celebration::scheduleAutoDismiss(const std::shared_ptr<RingingSession>& session)
{
    // Reads the evolution mark, so it must be set before this is called.
    const auto wait = session->didEvolve() ? withEvolution : plain;
    m_autoDismissTimer = m_context.services.timers.once(wait, m_context.guardedFor(session, [this](RingingSession& current) {
        if (current.phase() == Phase::celebration)
            finish();
    }));
}

// The answer may come after the engine or the session has gone. The callback therefore holds both
// weakly, drops the result if either is missing, and does not keep a closed session alive.
void Celebration::fetchWeatherFor(const std::shared_ptr<RingingSession>& session)
{
    m_context.services.weather.fetch([alive = m_context.alive(), weak = EngineContext::WeakSession(session)](
                                         std::shared_ptr<const WeatherInfo> info) {
        if (!alive.lock())
            return;
        if (auto current = weak.lock())
            current->setWeather(std::move(info));
    });
}

void Celebration::finish()
{
    m_autoDismissTimer.reset();
    m_context.services.jingle.stop();
    // Kept in hand because the early-wake mark is still read after endFlow().
    const auto noted = m_context.session();
    m_context.services.ringingWindows.dismiss();
    if (noted && !noted->isEarlyWake() && onFinished) {
        // What follows the ring ends the flow, so that it can take its place
        // behind work held back meanwhile.
        onFinished(RingRequest{.alarm = noted->alarm(), .occurrence = noted->occurrence(), .dueIn = noted->dueIn()});
        return;
    }
    m_context.scheduler.rescan();
    m_context.endFlow();
    // The early wake came from the open window: nothing to stand down.
    if (!noted || !noted->isEarlyWake())
        m_context.standDown();
}

// There is no ring behind this one, so the session is filled in by hand, with a single tap mission
// as its list. The early-wake mark steers finish() past onFinished and standDown(); the evolution
// mark selects the longer dismiss time.
void Celebration::presentEarlyWake(const Alarm& alarm, int fromStage, int toStage)
{
    auto session = m_context.makeSession(alarm, alarm.missionDifficulty, Phase::celebration, {MissionType::tap}, false,
                                         RingTrigger::scheduled);
    const auto& garden = m_context.services.store.garden();
    session->setEarlyWake(true);
    session->setOldStage(fromStage);
    session->setNewStage(toStage);
    session->setDidEvolve(true);
    session->setStreak(static_cast<int>(garden.currentStreak));
    session->setProgress(garden.progressToNextStage());
    session->setEvolutionStart(m_context.services.clock.now() + evolutionDelay);
    m_context.setSession(session);
    m_context.services.ringingWindows.show(session, RingScreenLook{.use24Hour = m_context.settings().use24HourClock,
                                                                   .gardenStage = toStage,
                                                                   .gardenWilted = false,
                                                                   .sunriseEnabled = m_context.settings().sunriseEnabled,
                                                                   .mode = RingScreenLook::Mode::windowed});
    scheduleAutoDismiss(session);
    if (m_context.settings().showWeather)
        fetchWeatherFor(session);
}

} // namespace quellora
