#pragma once

#include "core/missions/MissionDifficulty.h"
#include "core/model/AlarmSound.h"
#include "core/model/MissionType.h"
#include "core/model/UnitLevel.h"
#include "core/model/ValueRange.h"
#include "core/model/Weekday.h"
#include "core/ports/Clock.h"
#include "core/util/Result.h"
#include "core/util/Uuid.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellora {

class Calendar;

// One alarm as the user set it up, plus the marks that the store keeps on it
// (when it last rang, which single occurrence to skip, when its schedule was
// set). A plain value, identified by `id`; equality compares every field.
struct Alarm {
    Uuid id = Uuid::generate();
    std::int64_t hour = 7;   // 0-23
    std::int64_t minute = 0; // 0-59
    std::string label;
    bool isEnabled = true;
    // Empty: a one-shot alarm, switched off once it has rung.
    WeekdaySet repeatDays;
    AlarmSound sound;
    UnitLevel volume = 0.85; // the level the ring's ramp reaches
    bool extraLoud = false;
    bool gentleWake = false;
    std::int64_t gentleWakeLeadMinutes = 5; // 1-30
    // The single mission of records written before `missions` existed; the
    // mission rules ignore it while `missions` is present.
    MissionType mission = MissionType::tap;
    std::optional<std::vector<MissionType>> missions;
    MissionDifficulty missionDifficulty = MissionDifficulty::Level::easy;
    std::optional<bool> awakeCheck;     // absent: off
    std::optional<bool> hardcoreCheck;  // absent: off
    std::optional<std::int64_t> prayerMinutes; // absent: no prayer screen; else 5-20
    bool snoozeEnabled = true;
    std::int64_t snoozeMinutes = 5; // 1-30
    std::int64_t snoozeLimit = 3; // 0: no limit
    // When the last occurrence was dealt with (solved, given up, or counted
    // done by an early wake).
    std::optional<TimePoint> lastTriggered;
    // The one occurrence that is not to ring.
    std::optional<TimePoint> skipNextDate;
    // A video alarm: the video that plays instead of the sound.
    std::optional<std::string> youtubeVideoID;
    // When the alarm's schedule was last set (created, switched on, its time
    // or days changed); the store keeps it. No pass rings an occurrence
    // before it, neither a program started late nor one whose pass reaches
    // back before a save. Absent in records written before it was kept:
    // those ring as they always did.
    std::optional<TimePoint> scheduleSetAt;

    // The prayer lengths in minutes that the editor offers.
    static constexpr std::array<std::int64_t, 4> prayerChoices = {5, 10, 15, 20};
    // What the editor offers. A decoded record holds nothing outside them; a
    // stored prayer length below 1 means no prayer and reads as absent.
    static constexpr ValueRange hourRange{0, 23};
    static constexpr ValueRange minuteRange{0, 59};
    static constexpr ValueRange gentleWakeLeadMinutesRange{1, 30};
    static constexpr ValueRange snoozeMinutesRange{1, 30};
    static constexpr ValueRange prayerMinutesRange{prayerChoices.front(), prayerChoices.back()};

    // The first moment strictly after `after` at which this alarm rings, in the
    // calendar whose wall-clock times the alarm means; absent when there is
    // none. Looks at hour, minute, repeatDays and skipNextDate only: whether
    // the alarm is enabled or was triggered is the caller's business.
    std::optional<TimePoint> nextFireDate(TimePoint after, const Calendar& calendar) const;

    // The store's marks, behind a clock that went back to `now`: a
    // scheduleSetAt ahead of it becomes `now` (or absent, when
    // `forgetSetAtAhead`), a lastTriggered beyond `dealtWithUpTo` becomes
    // `now`. True when either changed.
    bool bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, bool forgetSetAtAhead);

    // The missions the user chose, in order, without tap.
    std::vector<MissionType> chosenMissions() const;
    // The missions a ring runs: chosenMissions(), or [tap]. Never empty.
    std::vector<MissionType> missionList() const;

    std::string formattedTime(bool use24Hour) const;
    // "Once", "Weekdays", "Weekends", "Every day" or the days' short labels.
    std::string repeatSummary() const;

    bool operator==(const Alarm&) const = default;
};

nlohmann::json toJson(const Alarm& alarm);
// Reads the keys in declaration order and stops at the first failure. The
// minutes are brought into their ranges above.
Status decode(const nlohmann::json& value, Alarm& out, std::string_view path);

} // namespace quellora
