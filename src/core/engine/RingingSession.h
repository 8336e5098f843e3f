#pragma once

#include "core/model/Alarm.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"
#include "core/util/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellora {

class EffectSounds;
class RingingActions;
struct WeatherInfo;

// What a solved mission reports: the clicks it counted beyond what it needed.
struct MissionOutcome {
    int extraClicks = 0;
};

// The observable state of one ring, from its first sound (or its sunrise) to
// the end of the good-morning screen or of a wake-up check. The engine creates
// it and is the only one to change it; the wake-up screen reads it and reports
// back only through its `actions()`. Every change emits `changed`.
class RingingSession {
public:
    enum class Phase { gentle, ringing, prayer, celebration, awakeCheck, hardcoreCheck };
    enum class Trigger { scheduled, idleGuard };
    enum class VideoState { notStarted, playing, paused, ended };

    RingingSession(Alarm alarm, MissionDifficulty effectiveDifficulty, Phase phase, std::vector<MissionType> missions,
                   bool isPreview, Trigger trigger, EffectSounds& sounds, std::shared_ptr<RingingActions> actions);
    RingingSession(const RingingSession&) = delete;
    RingingSession& operator=(const RingingSession&) = delete;

    // Emitted after any change. Readers hold the session const: watching it
    // changes nothing.
    mutable Signal<> changed;

    // Where the screen's reports go. A session no screen reports from (the
    // hardcore panel's preview, the self-test's) has none.
    RingingActions& actions() const { return *m_actions; }

    // --- The engine's changes on the screen's reports ---
    // Counts a mission's success for `step` (absent: the mission on screen);
    // the outcome of the whole ring once the last step is solved.
    std::optional<MissionOutcome> missionStepSolved(MissionOutcome outcome, std::optional<int> step = std::nullopt);
    // Shows the current mission afresh with a new puzzle.
    void restartMission();
    // Each true when whether the video plays changed: the ring's sound
    // follows only that.
    bool videoStateChanged(VideoState state);
    bool videoFailed();
    // The embedded player reports its state as a number: 0 ended, 1 playing,
    // 2 paused; anything else is not a state.
    static std::optional<VideoState> videoStateFromPlayerCode(int code);

    // --- The alarm and what started the ring (fixed) ---
    const Alarm& alarm() const { return m_alarm; }
    MissionDifficulty effectiveDifficulty() const { return m_effectiveDifficulty; }
    const std::vector<MissionType>& missions() const { return m_missions; }
    Trigger trigger() const { return m_trigger; }
    bool isPreview() const { return m_isPreview; }

    // The occurrence a gentle wake leads up to; absent for other sessions.
    std::optional<TimePoint> scheduledFireDate() const { return m_scheduledFireDate; }
    void setScheduledFireDate(std::optional<TimePoint> date) { publish(m_scheduledFireDate, date); }
    // The scheduled occurrence this ring (or sunrise) stands for; absent for
    // the Idle Guard's rings, a check's ring again and a preview.
    std::optional<TimePoint> occurrence() const { return m_occurrence; }
    void setOccurrence(std::optional<TimePoint> occurrence) { publish(m_occurrence, occurrence); }
    // The calendar that occurrence fell due in, which a snooze keeps.
    const std::optional<Calendar>& dueIn() const { return m_dueIn; }
    void setDueIn(std::optional<Calendar> calendar) { m_dueIn = std::move(calendar); }
    int idleMinutes() const { return m_idleMinutes; }
    void setIdleMinutes(int minutes) { publish(m_idleMinutes, minutes); }
    // A re-ring after a failed check or an unanswered prayer.
    bool isRecheck() const { return m_isRecheck; }
    void setRecheck(bool recheck) { publish(m_isRecheck, recheck); }
    bool isEarlyWake() const { return m_isEarlyWake; }
    void setEarlyWake(bool early) { publish(m_isEarlyWake, early); }

    // --- Phase and missions ---
    Phase phase() const { return m_phase; }
    void setPhase(Phase phase) { publish(m_phase, phase); }
    double sunriseProgress() const { return m_sunriseProgress; }
    void setSunriseProgress(double progress) { publish(m_sunriseProgress, progress); }
    int snoozeCount() const { return m_snoozeCount; }
    void setSnoozeCount(int count) { publish(m_snoozeCount, count); }
    int missionIndex() const { return m_missionIndex; }
    int missionRound() const { return m_missionRound; }
    int accumulatedClicks() const { return m_accumulatedClicks; }
    std::optional<int> solvedIndex() const { return m_solvedIndex; }

    // --- Quiet hold and video ---
    std::optional<TimePoint> quietUntil() const { return m_quietUntil; }
    void setQuietUntil(std::optional<TimePoint> until) { publish(m_quietUntil, until); }
    const std::optional<std::string>& videoID() const { return m_videoID; }
    void setVideoID(std::optional<std::string> id) { publish(m_videoID, std::move(id)); }
    VideoState videoState() const { return m_videoState; }
    void setVideoState(VideoState state) { publish(m_videoState, state); }
    bool videoPlaying() const { return m_videoState == VideoState::playing; }
    bool videoMuted() const { return m_videoMuted; }
    void setVideoMuted(bool muted) { publish(m_videoMuted, muted); }
    bool videoOnStage() const { return m_videoOnStage; }
    void setVideoOnStage(bool onStage) { publish(m_videoOnStage, onStage); }

    // --- Hardcore check ---
    double hardcoreProgress() const { return m_hardcoreProgress; }
    void setHardcoreProgress(double progress) { publish(m_hardcoreProgress, progress); }
    int hardcoreElapsedSeconds() const { return m_hardcoreElapsedSeconds; }
    void setHardcoreElapsedSeconds(int seconds) { publish(m_hardcoreElapsedSeconds, seconds); }
    int hardcoreIdleRemainingSeconds() const { return m_hardcoreIdleRemainingSeconds; }
    void setHardcoreIdleRemainingSeconds(int seconds) { publish(m_hardcoreIdleRemainingSeconds, seconds); }
    bool hardcoreCompleted() const { return m_hardcoreCompleted; }
    void setHardcoreCompleted(bool completed) { publish(m_hardcoreCompleted, completed); }

    // --- Awake check ---
    // The time the check on screen gave the user to answer when it asked:
    // less than its five minutes when it comes back from behind a ring.
    std::optional<Millis> awakeAnswerWindow() const { return m_awakeAnswerWindow; }
    void setAwakeAnswerWindow(std::optional<Millis> window) { publish(m_awakeAnswerWindow, window); }

    // --- Prayer ---
    int prayerMinutes() const { return m_prayerMinutes; }
    void setPrayerMinutes(int minutes) { publish(m_prayerMinutes, minutes); }
    std::optional<TimePoint> prayerEnds() const { return m_prayerEnds; }
    void setPrayerEnds(std::optional<TimePoint> ends) { publish(m_prayerEnds, ends); }
    bool prayerDone() const { return m_prayerDone; }
    void setPrayerDone(bool done) { publish(m_prayerDone, done); }

    // --- Celebration and evolution ---
    const std::shared_ptr<const WeatherInfo>& weather() const { return m_weather; }
    void setWeather(std::shared_ptr<const WeatherInfo> weather) { publish(m_weather, std::move(weather)); }
    bool didEvolve() const { return m_didEvolve; }
    void setDidEvolve(bool evolved) { publish(m_didEvolve, evolved); }
    int oldStage() const { return m_oldStage; }
    void setOldStage(int stage) { publish(m_oldStage, stage); }
    int newStage() const { return m_newStage; }
    void setNewStage(int stage) { publish(m_newStage, stage); }
    std::optional<TimePoint> evolutionStart() const { return m_evolutionStart; }
    void setEvolutionStart(std::optional<TimePoint> start) { publish(m_evolutionStart, start); }
    bool evolutionFinished() const { return m_evolutionFinished; }
    void setEvolutionFinished(bool finished) { publish(m_evolutionFinished, finished); }
    int streak() const { return m_streak; }
    void setStreak(int streak) { publish(m_streak, streak); }
    double progress() const { return m_progress; }
    void setProgress(double progress) { publish(m_progress, progress); }

private:
    template <typename T>
    void publish(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        changed.notify();
    }

    EffectSounds& m_sounds;
    const std::shared_ptr<RingingActions> m_actions;

    const Alarm m_alarm;
    const MissionDifficulty m_effectiveDifficulty;
    const std::vector<MissionType> m_missions;
    const Trigger m_trigger;
    const bool m_isPreview;
    std::optional<TimePoint> m_scheduledFireDate;
    std::optional<TimePoint> m_occurrence;
    std::optional<Calendar> m_dueIn;
    int m_idleMinutes = 0;
    bool m_isRecheck = false;
    bool m_isEarlyWake = false;

    Phase m_phase;
    double m_sunriseProgress;
    int m_snoozeCount = 0;
    int m_missionIndex = 0;
    int m_missionRound = 0;
    int m_accumulatedClicks = 0;
    std::optional<int> m_solvedIndex;

    std::optional<TimePoint> m_quietUntil;
    std::optional<std::string> m_videoID;
    VideoState m_videoState = VideoState::notStarted;
    bool m_videoMuted = false;
    bool m_videoOnStage = true;

    double m_hardcoreProgress = 0.0;
    int m_hardcoreElapsedSeconds = 0;
    int m_hardcoreIdleRemainingSeconds = 60;
    bool m_hardcoreCompleted = false;

    std::optional<Millis> m_awakeAnswerWindow;

    int m_prayerMinutes = 0;
    std::optional<TimePoint> m_prayerEnds;
    bool m_prayerDone = false;

    std::shared_ptr<const WeatherInfo> m_weather;
    bool m_didEvolve = false;
    int m_oldStage = 0;
    int m_newStage = 0;
    std::optional<TimePoint> m_evolutionStart;
    bool m_evolutionFinished = false;
    int m_streak = 0;
    double m_progress = 0.0;
};

} // namespace quellora
