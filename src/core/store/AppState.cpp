/*
 * Holds the user's alarms, garden, settings, wake history and kept snoozes in memory, and turns
 * each change into one file write and one round of signals. A mutator opens a Batch, edits the
 * members, and marks what it changed with touch and bumpSchedule. When the outermost Batch ends,
 * the whole state is written first and the signals go out after it. Mutators call one another
 * freely, since an inner Batch only raises and lowers the depth. Wake days are derived from the
 * alarms and the garden's excused days, so changes to either affect later decay and wake records.
 */
#include "core/store/AppState.h"

#include "core/ports/IdleGuardControl.h"

#include <algorithm>
#include <utility>

namespace quellora {

namespace {

// Whether the change sets the alarm's schedule anew: a program started later
// does not ring what fell due before such a change.
bool setsSchedule(const Alarm& before, const Alarm& after)
{
    // Moving an alarm from 07:00 to 07:30 counts, and so does switching it on. Switching it off or
    // changing only its sound does not.
    return (after.isEnabled && !before.isEnabled) || after.hour != before.hour || after.minute != before.minute
           || after.repeatDays != before.repeatDays;
}

} // namespace

AppState::AppState(const Clock& clock, CalendarSource calendar, StateStorage& storage, SoundCleanup cleanup)
    : m_clock(clock), m_calendar(std::move(calendar)), m_persistence(storage), m_soundCleanup(std::move(cleanup))
{
    auto loaded = m_persistence.load(m_clock.now());
    m_alarms = std::move(loaded.state.alarms);
    m_garden = std::move(loaded.state.garden);
    m_settings = std::move(loaded.state.settings);
    m_wakeHistory = std::move(loaded.state.wakeHistory).value_or(std::vector<TimePoint>{});
    m_pendingSnoozes = std::move(loaded.state.pendingSnoozes);

    // wakeDayRule reads m_alarms and the garden's excused days, so both must be loaded before this
    // call.
    m_garden.decayIfNeeded(m_calendar(), m_clock.now(), wakeDayRule());
    // After a start from defaults no alarm names an imported sound: the sounds
    // belong to the alarms of the missing or unreadable file. An unreadable
    // file is kept so that it can be restored, so its sounds stay as long as
    // it lies there, through this run's changes and later starts.
    m_holdImportedSounds = loaded.unreadableDocumentKept;
    if (loaded.fromFile)
        cleanupUnusedManagedSounds();
    // A missing file is created with the defaults, and what loading changed
    // (decay, values brought into range, a key the file lacked) is written
    // back; a file that already holds the store is left as it is.
    m_persistence.saveUnlessLoaded(persisted());
}

AppState::Batch::~Batch()
{
    // The depth is back at 0 before writing and publishing, so a mutation made by a listener opens
    // an outermost batch of its own.
    if (--m_state.m_batchDepth == 0) {
        m_state.write();
        m_state.publish();
    }
}

void AppState::publish()
{
    // The flags are taken and cleared before the first signal, so what a listener changes is
    // collected afresh and not lost or announced twice.
    const auto dirty = std::exchange(m_dirty, 0u);
    const bool schedule = std::exchange(m_scheduleDirty, false);
    const bool mood = std::exchange(m_moodRefreshDue, false);
    if (dirty & alarmsField)
        alarmsChanged();
    if (dirty & gardenField)
        gardenChanged();
    if (dirty & settingsField)
        settingsChanged();
    if (dirty & wakeHistoryField)
        wakeHistoryChanged();
    if (schedule)
        scheduleChanged();
    // Kept snoozes have no signal of their own and show up only here. A schedule bump alone leaves
    // dirty at 0: deleting an unknown id emits scheduleChanged but not this.
    if (dirty)
        changed();
    if (mood)
        moodIconsRefreshRequested();
}

const Alarm* AppState::alarm(const Uuid& id) const
{
    const auto it = std::find_if(m_alarms.begin(), m_alarms.end(), [&](const Alarm& a) { return a.id == id; });
    return it == m_alarms.end() ? nullptr : &*it;
}

// The pointer leads into m_alarms, so adding, removing or sorting alarms makes it unusable.
Alarm* AppState::findAlarm(const Uuid& id)
{
    return const_cast<Alarm*>(std::as_const(*this).alarm(id));
}

void AppState::changeSettings(const std::function<void(Settings&)>& edit)
{
    Batch batch(*this);
    // The edit runs inside the batch, so mutators it calls join the same write. The settings count
    // as changed even if the edit leaves them equal.
    edit(m_settings);
    touch(settingsField);
}

void AppState::persist()
{
    if (m_batchDepth == 0)
        write();
}

PersistedState AppState::persisted() const
{
    PersistedState state;
    state.version = PersistedState::currentVersion;
    state.alarms = m_alarms;
    state.garden = m_garden;
    state.settings = m_settings;
    state.wakeHistory = m_wakeHistory;
    state.pendingSnoozes = m_pendingSnoozes;
    return state;
}

void AppState::write()
{
    m_persistence.save(persisted());
}

void AppState::sortAlarms()
{
    // Being stable, the sort keeps alarms set for the same time in their existing order, so a
    // newly added one comes after its equals.
    std::stable_sort(m_alarms.begin(), m_alarms.end(), [](const Alarm& a, const Alarm& b) {
        return a.hour != b.hour ? a.hour < b.hour : a.minute < b.minute;
    });
}

void AppState::cleanupUnusedManagedSounds()
{
    if (!m_soundCleanup || m_holdImportedSounds)
        return;
    std::set<std::string> referenced;
    for (const auto& alarm : m_alarms)
        if (alarm.sound.managedFilename)
            referenced.insert(*alarm.sound.managedFilename);
    m_soundCleanup(referenced, soundsDirectory());
}

void AppState::addAlarm(Alarm alarm)
{
    Batch batch(*this);
    // Copied now because the alarm is moved into the list before the Idle Guard needs its id.
    const auto id = alarm.id;
    alarm.scheduleSetAt = m_clock.now();
    m_alarms.push_back(std::move(alarm));
    sortAlarms();
    touch(alarmsField);
    bumpSchedule();
    cleanupUnusedManagedSounds();

    // An Idle Guard that is on without an alarm takes the new one.
    auto guard = m_settings.idleGuardConfig();
    if (guard.isEnabled && !guard.alarmID) {
        guard.alarmID = id;
        m_settings.idleGuard = guard;
        touch(settingsField);
        // The tick happens within this batch, so store changes it makes before returning are
        // written together with the new alarm.
        if (m_idleGuard && !m_idleGuard->isTicking())
            m_idleGuard->tick();
    }
}

void AppState::updateAlarm(const Alarm& alarm)
{
    auto* stored = findAlarm(alarm.id);
    if (!stored)
        return;
    Batch batch(*this);
    // The store's own mark, whatever the caller's copy holds.
    const auto scheduleSetAt = setsSchedule(*stored, alarm) ? m_clock.now() : stored->scheduleSetAt;
    *stored = alarm;
    // Put back after the copy overwrote it, and before sorting, which may leave another alarm
    // where stored points.
    stored->scheduleSetAt = scheduleSetAt;
    sortAlarms();
    touch(alarmsField);
    bumpSchedule();
    cleanupUnusedManagedSounds();
}

void AppState::deleteAlarm(const Alarm& alarm)
{
    Batch batch(*this);
    if (std::erase_if(m_alarms, [&](const Alarm& a) { return a.id == alarm.id; }) > 0)
        touch(alarmsField);
    bumpSchedule();
    cleanupUnusedManagedSounds();
}

void AppState::setEnabled(bool enabled, const Uuid& id)
{
    auto* stored = findAlarm(id);
    if (!stored)
        return;
    Batch batch(*this);
    // Compared before the flag is overwritten. Enabling an alarm that is already on keeps its
    // earlier mark.
    if (enabled && !stored->isEnabled)
        stored->scheduleSetAt = m_clock.now();
    stored->isEnabled = enabled;
    touch(alarmsField);
    bumpSchedule();
}

void AppState::clearSkip(const Uuid& id)
{
    auto* stored = findAlarm(id);
    if (!stored)
        return;
    Batch batch(*this);
    if (stored->skipNextDate) {
        // Takes back the excuse skipNextOccurrence gave the garden. It needs the skipped date, so
        // it comes before the reset.
        m_garden.unexcuse(*stored->skipNextDate, m_calendar());
        touch(gardenField);
    }
    stored->skipNextDate.reset();
    touch(alarmsField);
    bumpSchedule();
}

void AppState::markTriggered(const Uuid& id, TimePoint moment)
{
    auto* stored = findAlarm(id);
    if (!stored)
        return;
    Batch batch(*this);
    stored->lastTriggered = moment;
    stored->skipNextDate.reset();
    // No repeat days means a one-shot alarm, which has nothing further to ring for.
    if (stored->repeatDays.empty())
        stored->isEnabled = false;
    touch(alarmsField);
    bumpSchedule();
}

void AppState::bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, bool forgetSetAtAhead)
{
    // Works on a copy, so that when no mark moves the store returns without writing or signalling.
    auto alarms = m_alarms;
    bool moved = false;
    // The call stands left of the || so that it runs for every alarm; the other way round, the
    // first moved alarm would keep the rest from being adjusted.
    for (auto& alarm : alarms)
        moved = alarm.bringMarksBack(now, dealtWithUpTo, forgetSetAtAhead) || moved;
    if (!moved)
        return;
    Batch batch(*this);
    m_alarms = std::move(alarms);
    touch(alarmsField);
    bumpSchedule();
}

void AppState::recordSuccessfulWake(std::int64_t extraClicks)
{
    Batch batch(*this);
    const auto isWakeDay = wakeDayRule();
    // Read once, so the garden and the history record the same moment.
    const auto now = m_clock.now();
    m_garden.recordWake(extraClicks, m_calendar(), now, isWakeDay);
    m_wakeHistory.push_back(now);
    // New wakes are appended, so the oldest are at the front: with 401 entries the first one goes
    // and 400 stay.
    if (m_wakeHistory.size() > maxWakeHistory)
        m_wakeHistory.erase(m_wakeHistory.begin(),
            m_wakeHistory.end() - static_cast<std::ptrdiff_t>(maxWakeHistory));
    touch(gardenField | wakeHistoryField);
    m_moodRefreshDue = true;
}

void AppState::keepPendingSnoozes(std::vector<PendingSnooze> snoozes)
{
    if (snoozes == m_pendingSnoozes)
        return;
    Batch batch(*this);
    m_pendingSnoozes = std::move(snoozes);
    touch(pendingSnoozesField);
}

std::optional<TimePoint> AppState::earlyWakeOccurrence(const Alarm& alarm, TimePoint now, const Calendar& calendar)
{
    const auto next = alarm.nextFireDate(now, calendar);
    if (!next)
        return std::nullopt;
    // Both tests are needed. At 23:30 an alarm for 00:30 is only 3600 seconds away but falls on
    // the next day, so skipping it is no early wake. A gap of exactly 7200 seconds still counts.
    if (*next - now <= earlyWakeWindow && calendar.isSameDay(*next, now))
        return next;
    return std::nullopt;
}

void AppState::skipNextOccurrence(const Uuid& id)
{
    const auto* stored = findAlarm(id);
    if (!stored)
        return;
    const auto now = m_clock.now();
    const auto calendar = m_calendar();
    const auto early = earlyWakeOccurrence(*stored, now, calendar);
    const auto next = early ? early : stored->nextFireDate(now, calendar);
    if (!next)
        return;
    Batch batch(*this);
    // Both calls nest in this batch, giving one write. The alarm is marked with its occurrence,
    // not with the present moment: skipping at 07:00 for 08:20 stores 08:20.
    if (early) {
        recordSuccessfulWake(0);
        markTriggered(id, *early);
        return;
    }
    // The alarm and the garden get the same date, which lets clearSkip undo both from
    // skipNextDate.
    findAlarm(id)->skipNextDate = *next;
    m_garden.excuse(*next, calendar);
    touch(alarmsField | gardenField);
    bumpSchedule();
}

bool AppState::refreshDecayIfNeeded()
{
    // Decay is tried on a copy and compared, so an unchanged garden causes no write. On true, the
    // outermost batch has already written and published by the time the caller gets the answer.
    auto decayed = m_garden;
    decayed.decayIfNeeded(m_calendar(), m_clock.now(), wakeDayRule());
    if (decayed == m_garden)
        return false;
    Batch batch(*this);
    m_garden = std::move(decayed);
    touch(gardenField);
    return true;
}

WakeDayPredicate AppState::wakeDayRule() const
{
    // One-shot alarms have no repeat days and add nothing here. With no enabled repeating alarm
    // the set is empty and no day is a wake day.
    std::set<int> weekdays;
    for (const auto& alarm : m_alarms)
        if (alarm.isEnabled)
            for (auto day : alarm.repeatDays)
                weekdays.insert(weekdayNumber(day));
    std::set<std::string> excused;
    if (m_garden.excusedDays)
        excused.insert(m_garden.excusedDays->begin(), m_garden.excusedDays->end());
    // The predicate owns its sets and calendar, so it stays valid while the garden it is passed to
    // changes, and it does not follow later edits to the alarms.
    return [weekdays = std::move(weekdays), excused = std::move(excused), calendar = m_calendar()](TimePoint day) {
        return weekdays.count(calendar.weekday(day)) != 0 && excused.count(Garden::dayKey(day, calendar)) == 0;
    };
}

} // namespace quellora
