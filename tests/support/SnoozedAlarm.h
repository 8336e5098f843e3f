#pragma once

#include "core/ringing/MissionArea.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quellora::testing {

// An alarm at 07:00 (limit 3) that rang at its time and was snoozed at
// 07:00:30 for 5 minutes: it comes back at 07:05:30.
struct Snoozed {
    explicit Snoozed(WeekdaySet days = {}) : h(mondayAt(6, 59))
    {
        Alarm alarm = alarmAt(7, 0, std::move(days));
        alarm.snoozeMinutes = 5;
        alarm.snoozeLimit = 3;
        id = alarm.id;
        h.store.alarmList.push_back(alarm);
        ++h.store.revision;
        h.controller().start();
        h.advanceTo(mondayAt(7, 0, 30));
        EXPECT_TRUE(h.session()) << "rang at 07:00";
        h.report(&RingingActions::snooze);
    }

    EngineHarness h;
    Uuid id;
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
