#pragma once

#include "core/model/Alarm.h"
#include "core/model/Garden.h"
#include "core/model/PendingSnooze.h"
#include "core/model/Settings.h"
#include "core/ports/Clock.h"
#include "core/ports/StateStorage.h"
#include "core/store/Persistence.h"
#include "core/time/Calendar.h"
#include "core/util/Signal.h"
#include "core/util/Uuid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quellora {

class IdleGuardControl;

// The one store of the user's data: alarms, the garden, the settings and the
// wake history. The composition root makes the single instance and passes it
// by reference. It loads the state file when made and rewrites the whole file
// once per change: each mutation is written and published when it is complete,
// and nested mutations are written and published once, when the outermost one
// ends. Main thread only.
class AppState {
public:
    // The user's calendar as it is at the moment of asking.
    using CalendarSource = std::function<Calendar()>;
    // Deletes the imported sounds in `soundsFolder` that no alarm names.
    using SoundCleanup = std::function<void(const std::set<std::string>& referencedFilenames,
        const std::string& soundsFolder)>;

    static constexpr std::size_t maxWakeHistory = 400;
    // A skip this close before an occurrence on the same day counts as being up.
    static constexpr Seconds earlyWakeWindow{7200};

    // Loads the state file (defaults when it is missing or unreadable), applies
    // the garden's decay, removes unreferenced imported sounds (never at a
    // start from defaults, nor in any run while an unreadable file is kept)
    // and writes the file.
    AppState(const Clock& clock, CalendarSource calendar, StateStorage& storage, SoundCleanup cleanup = {});
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    const std::vector<Alarm>& alarms() const { return m_alarms; }
    const Garden& garden() const { return m_garden; }
    const Settings& settings() const { return m_settings; }
    const std::vector<TimePoint>& wakeHistory() const { return m_wakeHistory; }
    // The snoozed rings the alarm engine keeps across a restart.
    const std::vector<PendingSnooze>& pendingSnoozes() const { return m_pendingSnoozes; }
    // The first alarm with that id, or null.
    const Alarm* alarm(const Uuid& id) const;

    // Changes settings in place, then writes and publishes the change.
    void changeSettings(const std::function<void(Settings&)>& edit);

    // Writes alarms, garden, settings and wake history as version 1. Every
    // mutation writes on its own; this is for saving on the way out. Inside a
    // mutation it leaves the write to the mutation's end.
    void persist();

    // Alarms added, switched on, or given another time or other days are
    // marked with the moment (scheduleSetAt).
    void addAlarm(Alarm alarm);
    // Replaces the first alarm with the same id, marks included, apart from
    // scheduleSetAt, which the store keeps.
    void updateAlarm(const Alarm& alarm);
    // Removes every alarm with that id.
    void deleteAlarm(const Alarm& alarm);
    void setEnabled(bool enabled, const Uuid& id);
    // Cancels a pending skip of the alarm's next occurrence.
    void clearSkip(const Uuid& id);
    // The alarm's occurrence was dealt with at `moment`; one-shot alarms go off.
    void markTriggered(const Uuid& id, TimePoint moment);
    // The clock went back behind the alarms' marks (Alarm::bringMarksBack).
    void bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, bool forgetSetAtAhead);
    void recordSuccessfulWake(std::int64_t extraClicks);
    // Replaces the kept snoozes; writes only when they changed.
    void keepPendingSnoozes(std::vector<PendingSnooze> snoozes);
    // Skips the next occurrence, or counts it as done when it is at most two
    // hours away on the same day.
    void skipNextOccurrence(const Uuid& id);
    // Applies the garden's decay; true when it changed the garden.
    bool refreshDecayIfNeeded();

    // The occurrence that a skip at `now` would count as an early wake-up.
    static std::optional<TimePoint> earlyWakeOccurrence(const Alarm& alarm, TimePoint now, const Calendar& calendar);
    // A snapshot rule: a day is a wake day when an enabled alarm repeats on
    // its weekday and its day key is not excused.
    WakeDayPredicate wakeDayRule() const;

    // The data folder and its "Sounds" folder.
    std::string directory() const { return m_persistence.directory(); }
    std::string soundsDirectory() const { return m_persistence.soundsDirectory(); }
    // Counts changes of the alarms (added, updated, deleted, switched,
    // skipped, skips cleared, triggered). The engine's scheduler looks at the
    // alarms again only when it moved: every mutation of m_alarms bumps it.
    std::uint64_t scheduleRevision() const { return m_scheduleRevision; }

    // Lets addAlarm have the Idle Guard re-evaluate when it gives the guard its
    // alarm. Null (the default, and in command-line modes) skips that.
    void setIdleGuard(IdleGuardControl* idleGuard) { m_idleGuard = idleGuard; }

    Signal<> alarmsChanged;
    Signal<> gardenChanged;
    Signal<> settingsChanged;
    Signal<> wakeHistoryChanged;
    // Once per completed mutation that changed anything.
    Signal<> changed;
    Signal<> scheduleChanged;
    // A wake was recorded: the app delegate refreshes the companion's mood
    // images (nothing listens in the command-line modes).
    Signal<> moodIconsRefreshRequested;

private:
    enum Field : unsigned {
        alarmsField = 1,
        gardenField = 2,
        settingsField = 4,
        wakeHistoryField = 8,
        pendingSnoozesField = 16
    };

    // Collects what a mutation changed; when the outermost mutation ends it
    // writes the file once and publishes the change. A mutation that is to
    // write nothing returns before it opens its batch.
    class Batch {
    public:
        explicit Batch(AppState& state) : m_state(state) { ++m_state.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        AppState& m_state;
    };

    Alarm* findAlarm(const Uuid& id);
    void touch(unsigned fields) { m_dirty |= fields; }
    void bumpSchedule() { ++m_scheduleRevision; m_scheduleDirty = true; }
    void publish();
    PersistedState persisted() const;
    void write();
    void sortAlarms();
    void cleanupUnusedManagedSounds();

    const Clock& m_clock;
    CalendarSource m_calendar;
    Persistence m_persistence;
    SoundCleanup m_soundCleanup;
    IdleGuardControl* m_idleGuard = nullptr;
    // Imported sounds are not removed in this run (see the constructor).
    bool m_holdImportedSounds = false;

    std::vector<Alarm> m_alarms;
    Garden m_garden;
    Settings m_settings;
    std::vector<TimePoint> m_wakeHistory;
    std::vector<PendingSnooze> m_pendingSnoozes;

    int m_batchDepth = 0;
    unsigned m_dirty = 0;
    bool m_scheduleDirty = false;
    bool m_moodRefreshDue = false;
    std::uint64_t m_scheduleRevision = 0;
};

} // namespace quellora
