#pragma once

#include "core/ringing/MissionArea.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quellora::testing {

// How the snoozed ring began, and what else is set.
struct SnoozeSetup {
    // A sunrise this many minutes long, from which the user starts the
    // missions at 06:54 and snoozes at once; 0: the ring starts at 07:00.
    int sunriseLead = 0;
    std::int64_t snoozeMinutes = 5;
    // B, another daily alarm, at 07:04.
    bool withB = false;
};

// An alarm A at 07:00 (limit 3) that rang at its time and was snoozed at
// 07:00:30 for 5 minutes: it comes back at 07:05:30.
struct Snoozed {
    explicit Snoozed(WeekdaySet days = {}, SnoozeSetup setup = {})
        : h(setup.sunriseLead > 0 ? mondayAt(6, 49) : mondayAt(6, 59))
    {
        using Phase = RingingSession::Phase;
        Alarm alarm = alarmAt(7, 0, std::move(days));
        alarm.label = "A";
        alarm.snoozeMinutes = setup.snoozeMinutes;
        alarm.snoozeLimit = 3;
        alarm.gentleWake = setup.sunriseLead > 0;
        alarm.gentleWakeLeadMinutes = setup.sunriseLead;
        id = alarm.id;
        h.store.alarmList.push_back(alarm);
        if (setup.withB) {
            Alarm other = alarmAt(7, 4, WeekdaySet(allWeekdays.begin(), allWeekdays.end()));
            other.label = "B";
            b = other.id;
            h.store.alarmList.push_back(other);
        }
        ++h.store.revision;
        h.controller().start();
        if (setup.sunriseLead > 0) {
            h.advanceTo(mondayAt(6, 54));
            EXPECT_TRUE(h.session() && h.session()->phase() == Phase::gentle) << "no sunrise at 06:54";
            h.report(&RingingActions::startMission);
        } else {
            h.advanceTo(mondayAt(7, 0, 30));
        }
        EXPECT_TRUE(h.session() && h.session()->phase() == Phase::ringing) << "A does not ring";
        h.report(&RingingActions::snooze);
    }

    EngineHarness h;
    Uuid id;
    Uuid b;
};

// What ending the program keeps is the store; a new engine starts over it,
// in the zone the computer is in by then.
inline std::unique_ptr<EngineHarness> restart(EngineHarness& before, TimePoint at,
                                              std::optional<Calendar> zone = std::nullopt)
{
    auto after = std::make_unique<EngineHarness>(at);
    after->calendar = zone.value_or(before.calendar);
    after->store.alarmList = before.store.alarmList;
    after->store.keptSnoozes = before.store.keptSnoozes;
    ++after->store.revision;
    after->controller().start();
    return after;
}

inline std::optional<std::string> snoozesLeft(const RingingSession& session)
{
    return ringing::snoozePillText(ringing::snoozePillInputs(session, true)).left;
}

} // namespace quellora::testing
