#include "core/store/Persistence.h"

#include "core/util/Log.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace quellora {

namespace {

constexpr std::string_view loadFailed = "failed to load state";
constexpr std::string_view persistFailed = "failed to persist state";

} // namespace

std::string Persistence::soundsDirectory() const
{
    auto folder = m_storage.directory();
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + "Sounds";
}

Persistence::Loaded Persistence::load(TimePoint now)
{
    auto loaded = read(now);
    loaded.unreadableDocumentKept = loaded.unreadableDocumentKept || m_storage.hasStateFilesKeptAside();
    return loaded;
}

Persistence::Loaded Persistence::read(TimePoint now)
{
    auto contents = m_storage.readStateFile();
    std::string problem;
    switch (contents.outcome) {
    case StateFileContents::Outcome::missing:
        // Every first start comes this way: nothing failed.
        log::info("no state file in " + m_storage.directory() + " yet; starting from defaults");
        return {};
    case StateFileContents::Outcome::failed:
        problem = contents.error;
        break;
    case StateFileContents::Outcome::read: {
        auto decoded = decodeStateDocument(contents.bytes);
        if (decoded) {
            m_loadedText = std::move(contents.bytes);
            return {std::move(decoded.value()), true};
        }
        problem = "the state file cannot be decoded: " + decoded.message();
        break;
    }
    }
    // Nothing the user had may be lost: the unreadable file goes aside before
    // the defaults are written in its place.
    auto kept = m_storage.keepStateFileAside(now);
    if (kept) {
        problem += "; it was kept as " + kept.value() + " and the defaults are used";
    } else {
        m_writable = false;
        problem += "; it could not be kept aside (" + kept.message()
                   + "), so it is left untouched and changes are not saved during this run";
    }
    log::failure(loadFailed, problem);
    Loaded defaults;
    defaults.unreadableDocumentKept = true;
    return defaults;
}

void Persistence::save(const PersistedState& state)
{
    if (!m_writable) {
        log::failure(persistFailed, "the unreadable state file could not be kept aside and is left untouched");
        return;
    }
    // Nothing is written that the next start could not read back.
    const auto document = encodeStateDocumentWithin(state, m_storage.maxReadableBytes());
    if (!document) {
        log::failure(persistFailed, document.message());
        return;
    }
    if (auto status = m_storage.writeStateFile(*document); !status)
        log::failure(persistFailed, status.message());
}

void Persistence::saveUnlessLoaded(const PersistedState& state)
{
    const std::string loaded = std::exchange(m_loadedText, {});
    if (!loaded.empty()) {
        // Parsed again rather than compared as text: a file written by hand
        // or by another version may lay out the same document differently.
        const auto document = nlohmann::json::parse(loaded, nullptr, false);
        if (!document.is_discarded() && document == toJson(state))
            return;
    }
    save(state);
}

} // namespace quellora
