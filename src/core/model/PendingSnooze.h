#pragma once

#include "core/ports/Clock.h"
#include "core/util/Result.h"
#include "core/util/Uuid.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// A snoozed ring of an alarm's scheduled occurrence, kept in the state file
// until the ring is answered (solved or given up), so that ending the program
// neither loses the ring nor hands its snoozes back. It stays while the
// snooze's return rings: a restart then rings it again at once, with its count.
struct PendingSnooze {
    Uuid alarmID;
    // The occurrence the ring stands for; the scheduler leaves it to the snooze.
    TimePoint occurrence{};
    // How often the ring was snoozed, counted from its first ring.
    std::int64_t snoozeCount = 0;
    // When the ring comes back (or came back).
    TimePoint returnsAt{};
    // The zone the occurrence fell due in ("Europe/London"): a change of zone
    // since then moves none of the alarm's times. Absent in older files.
    std::optional<std::string> timeZone;
    // A ring again after an unanswered check: its occurrence was dealt with,
    // and the ring records no second wake. Written only when true.
    bool isRecheck = false;

    bool operator==(const PendingSnooze&) const = default;
};

nlohmann::json toJson(const PendingSnooze& snooze);
Status decode(const nlohmann::json& value, PendingSnooze& out, std::string_view path);

} // namespace quellora
