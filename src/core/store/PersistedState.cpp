/*
 * Converts the store's snapshot to JSON text and back. Writing builds one JSON object and prints
 * it, indented where possible and on one line if a size limit demands it. Reading parses the text
 * and then decodes the object, and a failure in either step is returned as an error instead of a
 * partial state. Kept snoozes are the exception: unreadable ones are logged and left out while the
 * rest of the document still loads.
 */
#include "core/store/PersistedState.h"

#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"
#include "core/util/Log.h"

namespace quellora {

namespace {

constexpr std::string_view dropped = "Dropped a kept snooze";

// Kept snoozes are read one by one: an entry that cannot be read costs only
// itself, never the other snoozes nor the rest of the document.
std::vector<PendingSnooze> readKeptSnoozes(const nlohmann::json& document, std::string_view path)
{
    std::vector<PendingSnooze> snoozes;
    if (!document.is_object())
        return snoozes;
    const auto key = document.find("pendingSnoozes");
    // A missing or null key simply means no kept snoozes and is not logged.
    if (key == document.end() || key->is_null())
        return snoozes;
    const auto listPath = json::childPath(path, "pendingSnoozes");
    if (!key->is_array()) {
        log::failure(dropped, json::typeMismatch(*key, listPath, "an array").message());
        return snoozes;
    }
    for (std::size_t i = 0; i < key->size(); ++i) {
        PendingSnooze snooze;
        // With three entries of which the second is unreadable, the first and third are returned
        // in order, and the log gets the message for index 1.
        if (auto status = decode((*key)[i], snooze, json::elementPath(listPath, i)); !status) {
            log::failure(dropped, status.message());
            continue;
        }
        snoozes.push_back(std::move(snooze));
    }
    return snoozes;
}

} // namespace

nlohmann::json toJson(const PersistedState& state)
{
    nlohmann::json object = nlohmann::json::object();
    object["version"] = state.version;
    auto alarms = nlohmann::json::array();
    for (const auto& alarm : state.alarms)
        alarms.push_back(toJson(alarm));
    object["alarms"] = std::move(alarms);
    object["garden"] = toJson(state.garden);
    object["settings"] = toJson(state.settings);
    // Always written, possibly empty.
    auto history = nlohmann::json::array();
    if (state.wakeHistory)
        for (auto moment : *state.wakeHistory)
            history.push_back(json::formatDate(moment));
    object["wakeHistory"] = std::move(history);
    // Left out when empty, which readKeptSnoozes reads back as an empty list.
    if (!state.pendingSnoozes.empty()) {
        auto snoozes = nlohmann::json::array();
        for (const auto& snooze : state.pendingSnoozes)
            snoozes.push_back(toJson(snooze));
        object["pendingSnoozes"] = std::move(snoozes);
    }
    return object;
}

Status decode(const nlohmann::json& value, PersistedState& out, std::string_view path)
{
    // Decoded into a local, so out keeps its old value when a required part fails.
    PersistedState state;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("version", state.version)
        .required("alarms", state.alarms)
        .required("garden", state.garden)
        .required("settings", state.settings)
        .optional("wakeHistory", state.wakeHistory);
    if (!reader.ok())
        return reader.status();
    // Read straight from the value, past the reader, so a bad snooze cannot turn the reader's
    // status into a failure.
    state.pendingSnoozes = readKeptSnoozes(value, path);
    out = std::move(state);
    return reader.status();
}

std::string encodeStateDocument(const PersistedState& state)
{
    return json::dumpPretty(toJson(state));
}

Result<std::string> encodeStateDocumentWithin(const PersistedState& state, std::size_t maxBytes)
{
    // Built once and printed up to twice, so both forms hold the same data.
    const auto document = toJson(state);
    auto pretty = json::dumpPretty(document);
    // Sizes are in bytes and the limit itself still fits. With a limit of 1000, a state taking
    // 1200 bytes indented and 900 on one line is returned on one line.
    if (pretty.size() <= maxBytes)
        return pretty;
    // The indent alone can take a state that was read back over the cap.
    auto compact = json::dumpCompact(document);
    if (compact.size() <= maxBytes)
        return compact;
    return Result<std::string>::failure("the state takes " + std::to_string(compact.size())
                                        + " bytes even on one line, more than the " + std::to_string(maxBytes)
                                        + " bytes a state file may hold, so the file saved last stays as it was");
}

Result<PersistedState> decodeStateDocument(std::string_view text)
{
    auto document = json::parse(text);
    if (!document)
        return Result<PersistedState>(document.error());
    PersistedState state;
    // The document is the root, so its path is empty and the paths of nested values are built from
    // there.
    if (auto status = decode(*document, state, ""); !status)
        return Result<PersistedState>(status.error());
    return state;
}

} // namespace quellora
