/*
 * Stores a snoozed alarm's pending return as JSON and reads it back, rejecting a negative snooze
 * count and leaving the caller's value untouched on failure.
 */
#include "core/model/PendingSnooze.h"

#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"

#include <optional>

namespace quellora {

nlohmann::json toJson(const PendingSnooze& snooze)
{
    nlohmann::json object = nlohmann::json::object();
    object["alarmID"] = snooze.alarmID.toString();
    object["occurrence"] = json::formatDate(snooze.occurrence);
    object["snoozeCount"] = snooze.snoozeCount;
    object["returnsAt"] = json::formatDate(snooze.returnsAt);
    if (snooze.timeZone)
        object["timeZone"] = *snooze.timeZone;
    // Written only when true; decoding takes a missing key as false, so both states survive a
    // round trip.
    if (snooze.isRecheck)
        object["isRecheck"] = true;
    return object;
}

Status decode(const nlohmann::json& value, PendingSnooze& out, std::string_view path)
{
    PendingSnooze snooze;
    std::optional<bool> isRecheck;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("alarmID", snooze.alarmID)
        .required("occurrence", snooze.occurrence)
        .required("snoozeCount", snooze.snoozeCount)
        .required("returnsAt", snooze.returnsAt)
        .optional("timeZone", snooze.timeZone)
        .optional("isRecheck", isRecheck);
    snooze.isRecheck = isRecheck.value_or(false);
    // Checked only after a clean read, so an earlier decoding error is reported instead of this
    // one. A count of 0 is accepted.
    if (reader.ok() && snooze.snoozeCount < 0)
        return json::failure(json::childPath(reader.path(), "snoozeCount"), "a count below 0");
    if (reader.ok())
        out = snooze;
    return reader.status();
}

} // namespace quellora
