/*
 * Runs one AlarmController over fakes and a shared virtual clock, and answers it as a ringing
 * screen would. The controller is made at the first call that needs it, session() included, so a
 * test puts its alarms and settings in the store before that. solveAll() and report() both fetch
 * the current session and speak through its actions.
 */
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace quellora::testing {

EngineHarness::EngineHarness(TimePoint start) : time(start), store(time, Calendar::utc()), idleTime(time)
{
    // Quiet defaults for a test: no launch agent, a floor the fake outputs sit under.
    store.prefs.launchAtLogin = false;
}

AlarmController& EngineHarness::controller()
{
    if (!m_controller) {
        // As the last member, m_controller is destroyed before the fakes it was given.
        m_controller = std::make_unique<AlarmController>(services(store));
        m_controller->setLidGuard(&lidGuard);
        m_controller->setIdleGuard(&idleGuard);
        m_controller->setAppDelegate(&appDelegate);
        m_controller->installPowerObserversIfNeeded();
        m_controller->startAudioHealthWatch();
    }
    return *m_controller;
}

AlarmController::Services EngineHarness::services(EngineStore& engineStore)
{
    // The calendar lambda captures this, so the harness must outlive whatever holds these
    // services.
    return AlarmController::Services{
        .store = engineStore,
        .clock = time,
        .timers = time,
        // Read at every use: a test changes the zone by assigning `calendar`.
        .calendar = [this] { return calendar; },
        .audio = audio,
        .volume = volume,
        .sounds = sounds,
        .jingle = jingle,
        .power = power,
        .idleTime = idleTime,
        .launchAgent = launchAgent,
        .ringingWindows = ringingWindows,
        .hardcoreWindow = hardcoreWindow,
        .weather = weather,
        .lidState = lidState,
        .input = input,
        .sleepEvents = sleepEvents,
    };
}

Alarm& EngineHarness::addAlarm(int hour, int minute)
{
    Alarm alarm;
    alarm.hour = hour;
    alarm.minute = minute;
    alarm.repeatDays = {Weekday::monday, Weekday::tuesday, Weekday::wednesday, Weekday::thursday, Weekday::friday,
                        Weekday::saturday, Weekday::sunday};
    store.alarmList.push_back(alarm);
    // The list is changed directly here, so the revision is raised by hand.
    ++store.revision;
    return store.alarmList.back();
}

void EngineHarness::solveAll(int extraClicksPerStep)
{
    // Holding the pointer keeps the session alive if an answer ends it partway through the loop.
    const auto current = session();
    if (!current)
        return;
    for (std::size_t step = 0; step < current->missions().size(); ++step)
        current->actions().missionStepSolved(*current, MissionOutcome{extraClicksPerStep}, std::nullopt);
    time.runPending();
}

void EngineHarness::report(void (RingingActions::*action)(const RingingSession&))
{
    // Held: the answer may end the session.
    const auto current = session();
    // Unlike solveAll(), which returns quietly, a missing session fails the test here; the return
    // keeps the null pointer from being dereferenced.
    if (!current) {
        ADD_FAILURE() << "no screen is up to report";
        return;
    }
    (current->actions().*action)(*current);
}

} // namespace quellora::testing
