#pragma once

#include "core/model/Alarm.h"
#include "core/model/Garden.h"
#include "core/model/PendingSnooze.h"
#include "core/model/Settings.h"
#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// The state file's document: everything the user has set up and earned.
struct PersistedState {
    // Written as 1; read but never compared, so any integer loads.
    std::int64_t version = 1;
    std::vector<Alarm> alarms;
    Garden garden;
    Settings settings;
    // Oldest first; a missing key or null reads as absent.
    std::optional<std::vector<TimePoint>> wakeHistory;
    // Snoozed rings not yet answered; written only when there are any, so an
    // ordinary document reads as before. An entry that cannot be read is
    // left out with a log line: it costs neither the other entries nor the
    // rest of the document.
    std::vector<PendingSnooze> pendingSnoozes;

    static constexpr std::int64_t currentVersion = 1;

    bool operator==(const PersistedState&) const = default;
};

nlohmann::json toJson(const PersistedState& state);
Status decode(const nlohmann::json& value, PersistedState& out, std::string_view path);

// The whole document as UTF-8 text: pretty-printed, keys sorted at every level.
std::string encodeStateDocument(const PersistedState& state);
// The document as it may be saved when no file over `maxBytes` is read back:
// pretty-printed when that fits, else on one line; a failure, saying why, when
// not even that fits.
Result<std::string> encodeStateDocumentWithin(const PersistedState& state, std::size_t maxBytes);
// Parses and decodes a document; any missing required key, wrong type or
// unknown enumeration value makes the whole document unreadable.
Result<PersistedState> decodeStateDocument(std::string_view text);

} // namespace quellora
