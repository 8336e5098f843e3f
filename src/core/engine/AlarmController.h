#pragma once

#include "core/engine/AlarmScheduler.h"
#include "core/engine/EngineStore.h"
#include "core/engine/RingingSession.h"
#include "core/ports/SystemVolume.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellora {

class AlarmAudio;
class AppDelegateHooks;
class EffectSounds;
class EvolutionJinglePlayer;
class HardcoreCheckWindowController;
class IdleGuardControl;
class IdleTime;
class InputMonitor;
class LaunchAgent;
class LidGuard;
class LidState;
class PowerManager;
class RingingWindowController;
class SystemSleepEvents;
class WeatherService;

// The orchestrator of every ring: turns the scheduler's reports into rings,
// keeps the one current RingingSession, and drives everything a ring touches
// (windows, sound, system volume, keep-awake holds, lid guard, the store, the
// status item, the Idle Guard). Between rings it follows the next alarm. One
// instance, made by the composition root; everything runs on the main loop.
class AlarmController {
public:
    using Phase = RingingSession::Phase;
    using Trigger = RingingSession::Trigger;

    // The services the controller drives. All live longer than the controller.
    struct Services {
        EngineStore& store;
        const Clock& clock;
        TimerService& timers;
        AlarmScheduler::CalendarSource calendar;
        AlarmAudio& audio;
        SystemVolume& volume;
        EffectSounds& sounds;
        EvolutionJinglePlayer& jingle;
        PowerManager& power;
        IdleTime& idleTime;
        LaunchAgent& launchAgent;
        RingingWindowController& ringingWindows;
        HardcoreCheckWindowController& hardcoreWindow;
        WeatherService& weather;
        LidState& lidState;
        InputMonitor& input;
        SystemSleepEvents& sleepEvents;
    };

    static constexpr Millis awakeCheckInterval{300'000};
    static constexpr Millis hardcoreDuration{300'000};
    static constexpr Millis hardcoreIdleLimit{60'000};
    static constexpr Millis inactivityWindow{30'000};
    static constexpr Millis quietHold{40'000};
    static constexpr Millis videoGrace{6'000};

    explicit AlarmController(Services services);
    ~AlarmController();
    AlarmController(const AlarmController&) = delete;
    AlarmController& operator=(const AlarmController&) = delete;

    // Services made after the controller, because they read it in turn. Each
    // may stay absent: the lid guard when it is not set up, the Idle Guard and
    // the application shell in the command-line modes.
    void setLidGuard(LidGuard* lidGuard) { m_lidGuard = lidGuard; }
    void setIdleGuard(IdleGuardControl* idleGuard) { m_idleGuard = idleGuard; }
    void setAppDelegate(AppDelegateHooks* appDelegate) { m_appDelegate = appDelegate; }

    // Emitted after session, nextFire or isSnoozePending changed.
    Signal<> changed;

    const std::shared_ptr<RingingSession>& session() const { return m_session; }
    std::optional<TimePoint> nextFire() const { return m_nextFire; }
    bool isSnoozePending() const { return !m_snoozes.empty(); }
    // A ring or check is on screen (not a preview, not a celebration).
    bool isRingingActive() const;
    AlarmScheduler& scheduler() { return m_scheduler; }
    // When the keep-awake hold before the next alarm begins, as shown to the user.
    std::optional<TimePoint> awakeHoldStart() const;

    // Starts a ring (scheduler, snooze end, Idle Guard, a check's re-ring).
    // While another flow is on screen the ring is held back and rings when
    // that flow ends; a preview simply ends first.
    void fire(const Alarm& alarm, int snoozeCount, Trigger trigger, int idleMinutes, bool recheck);
    void preview(const Alarm& alarm);
    void skipNext(const Uuid& alarmId);
    void syncLaunchAgentSchedule();

    // Launch-time wiring: sleep and wake observers, the 2 s audio health watch.
    void installPowerObserversIfNeeded();
    void startAudioHealthWatch();

private:
    struct HeldBack {
        enum class Kind { fire, awakeCheck, hardcoreCheck };
        Kind kind;
        Alarm alarm;
        int snoozeCount = 0;
        Trigger trigger = Trigger::scheduled;
        int idleMinutes = 0;
        bool recheck = false;
        std::optional<TimePoint> occurrence;
    };
    struct PendingSnooze {
        Uuid alarmId;
        Timer timer;
    };
    using WeakSession = std::weak_ptr<RingingSession>;

    // --- Session bookkeeping (AlarmController.cpp) ---
    void setSession(std::shared_ptr<RingingSession> session);
    void clearSession();
    void afterFlowEnded();
    void holdBack(HeldBack work);
    bool runHeldBack(HeldBack work);
    bool isCurrent(const WeakSession& weak) const;
    TimerService::Callback guarded(std::function<void()> work);
    TimerService::Callback guardedFor(const std::shared_ptr<RingingSession>& session,
                               std::function<void(RingingSession&)> work);
    const Settings& settings() const { return m_store.settings(); }
    int gardenStage() const;
    bool gardenWilted() const;
    void showRingWindows(const std::shared_ptr<RingingSession>& session, bool immersive);
    void startLidProtection();
    void stopLidProtection();
    void hideToMenuBar();
    void tickIdleGuardUnlessTicking();

    // --- Start, solve, snooze, give up (AlarmControllerRing.cpp) ---
    void onScheduledFire(const Alarm& alarm, TimePoint occurrence);
    void beginGentleWake(const Alarm& alarm);
    void startRingingFromGentle(const Alarm& alarm, const std::shared_ptr<RingingSession>& session);
    std::shared_ptr<RingingSession> makeSession(const Alarm& alarm, Phase phase, int difficulty, int snoozeCount,
                                                Trigger trigger, int idleMinutes);
    void clearPendingSnooze();
    void ensureAudible();
    void takeRingingHold();
    // The ramp maps its progress (from `fromProgress` to 1) onto the volume from
    // the gentle start to `target`, and the sunrise follows the same fraction.
    void startRamp(float target, Millis duration, const std::shared_ptr<RingingSession>& session,
                   double fromProgress = 0.0);
    void stopRamp();
    void startVolumeGuard();
    void startRingLimit(Trigger trigger);
    int ringLimitMinutes(Trigger trigger) const;
    void stopRingSound();
    void restoreSavedAudio();
    void cancelSnoozeFor(const Uuid& alarmId);
    void solveMission(MissionOutcome outcome, const Alarm& alarm);
    void finishIdleGuardRing(const Alarm& alarm, int idleMinutes);
    void snooze(const Alarm& alarm);
    void giveUpRinging();

    // --- Escalation, quiet hold, video (AlarmControllerQuiet.cpp) ---
    void startInactivityWatch(const Alarm& alarm, bool alreadyEscalated);
    void clearInactivityWatch();
    void stopInactivityWatch();
    void armInactivityTimer();
    void onRingInput();
    void holdQuiet();
    void quietRanOut();
    void escalateExtraLoud();
    bool beginVideo(const Alarm& alarm, const std::shared_ptr<RingingSession>& session);
    void soundBehindVideo(RingingSession& session);
    bool videoCarries(const RingingSession& session) const;

    // --- Prayer and celebration (AlarmControllerCelebration.cpp) ---
    void beginPrayer(const std::shared_ptr<RingingSession>& session, bool wasWilted, std::int64_t oldBest);
    void prayerTimeEnded(const std::shared_ptr<RingingSession>& session);
    void endPrayerTimers();
    void startCelebration(const std::shared_ptr<RingingSession>& session, bool wasWilted, std::int64_t oldBest);
    void scheduleCelebrationAutoDismiss(const std::shared_ptr<RingingSession>& session);
    void fetchWeatherFor(const std::shared_ptr<RingingSession>& session);
    void finishCelebration();
    void startPostRingCheck(const Alarm& alarm, Trigger trigger, int idleMinutes);
    void presentEarlyWakeEvolution(const Alarm& alarm, int from, int to);

    // --- Hardcore and awake checks (AlarmControllerChecks.cpp) ---
    void startHardcoreCheck(const Alarm& alarm);
    void startHardcoreActivityMonitors();
    void registerHardcoreActivity();
    void tickHardcoreCheck(RingingSession& session);
    void failHardcoreCheck();
    void completeHardcoreCheck();
    void cleanupHardcoreCheck(bool keepHUD);
    void scheduleAwakeCheck(const Alarm& alarm);
    void presentAwakeCheck(const Alarm& alarm);
    void confirmAwake();
    void escalateAwakeCheck(const Alarm& alarm);

    // --- Sleep, wake and audio recovery (AlarmControllerRecovery.cpp) ---
    void updateAudioHealthWatch();
    void handleSystemWillSleep();
    void scheduleWakeRecovery();
    void handleSystemDidWake();
    void recoverAudio(const std::shared_ptr<RingingSession>& session, bool force);
    void restartRinging(RingingSession& session, bool loud, float volume);
    // The soft chime that asks whether the user is still awake.
    static AlarmSound awakeCheckChime();

    // --- Between rings and the preview (AlarmControllerUpcoming.cpp) ---
    void handleUpcoming(std::optional<TimePoint> date);
    void refreshPreAlarmHold();
    void endPreview();

    EngineStore& m_store;
    const Clock& m_clock;
    TimerService& m_timers;
    AlarmScheduler::CalendarSource m_calendar;
    AlarmAudio& m_audio;
    SystemVolume& m_volume;
    EffectSounds& m_sounds;
    EvolutionJinglePlayer& m_jingle;
    PowerManager& m_power;
    IdleTime& m_idleTime;
    LaunchAgent& m_launchAgent;
    RingingWindowController& m_ringingWC;
    HardcoreCheckWindowController& m_hardcoreWC;
    WeatherService& m_weather;
    LidState& m_lidState;
    InputMonitor& m_input;
    SystemSleepEvents& m_sleepEvents;
    LidGuard* m_lidGuard = nullptr;
    IdleGuardControl* m_idleGuard = nullptr;
    AppDelegateHooks* m_appDelegate = nullptr;

    AlarmScheduler m_scheduler;
    std::shared_ptr<RingingSession> m_session;
    std::optional<TimePoint> m_nextFire;
    std::deque<HeldBack> m_heldBack;
    bool m_flowEndPosted = false;

    Timer m_rampTimer;
    std::optional<TimePoint> m_rampStart;
    std::optional<std::vector<SavedVolume>> m_savedAudio;
    std::optional<TimePoint> m_plannedWakeFor;
    std::vector<PendingSnooze> m_snoozes;
    bool m_statusItemHiddenForSnooze = false;
    Timer m_awakeCheckTimer;
    Timer m_awakeCheckTimeout;
    Timer m_celebrationAutoDismissTimer;
    Timer m_prayerTimer;
    Timer m_prayerReminder;
    bool m_awakeCheckPending = false;
    Timer m_volumeGuardTimer;
    Timer m_inactivityTimer;
    Timer m_ringLimitTimer;
    std::optional<Connection> m_activityMonitor;
    bool m_escalated = false;
    std::optional<Alarm> m_ringingAlarm;
    Timer m_quietTimer;
    Timer m_videoGraceTimer;
    bool m_videoGraceOver = false;
    Timer m_hardcoreTimer;
    std::optional<TimePoint> m_hardcoreStart;
    std::optional<TimePoint> m_hardcoreLastActivity;
    std::optional<double> m_hardcoreSystemIdleBaseline;
    std::optional<Alarm> m_hardcoreAlarm;
    Trigger m_checkTrigger = Trigger::scheduled;
    int m_checkIdleMinutes = 0;
    std::vector<Connection> m_hardcoreEventMonitors;
    Connection m_systemSleepObserver;
    Connection m_systemWakeObserver;
    Timer m_audioHealthTimer;
    bool m_audioHealthWatchWanted = false;
    Timer m_wakeRecoveryTimer;
    std::optional<TimePoint> m_sleepBeganAt;
    bool m_powerObserversInstalled = false;
    bool m_recoveringAudio = false;
    bool m_systemIsSleeping = false;
    int m_powerTransitionGeneration = 0;

    // Last member: callbacks check it before touching anything above.
    Lifetime m_lifetime;
};

} // namespace quellora
