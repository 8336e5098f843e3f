#pragma once

#include "core/ports/StateStorage.h"
#include "core/store/PersistedState.h"

#include <string>

namespace quellora {

// Reads the state file once at start and writes it whole after each change.
// Failures are logged, never reported: the program goes on from memory.
class Persistence {
public:
    explicit Persistence(StateStorage& storage) : m_storage(storage) {}

    struct Loaded {
        PersistedState state;
        // False when the file was missing or unreadable and the defaults stand in.
        bool fromFile = false;
        // An unreadable document lies in the folder (kept aside at this start
        // or an earlier one, or left in place): its alarms may name imported
        // sounds that the loaded state does not.
        bool unreadableDocumentKept = false;
    };

    // Reads and decodes "state.json". A missing file gives the defaults with
    // an info line (the first start); an unreadable one gives them too and
    // logs "failed to load state", after it is kept aside so that the next
    // write cannot destroy it. When even that fails, writing stays off for
    // the rest of the run.
    Loaded load(TimePoint now);

    // Encodes and writes the document; logs "failed to persist state" on
    // failure. It goes pretty-printed when that stays within what the storage
    // reads back, else on one line; a state larger even so is not written, and
    // the file saved last stays.
    void save(const PersistedState& state);
    // Writes the document unless the file read by `load` holds it already,
    // key for key and value for value (its layout aside). Only the first
    // call may skip: the file as read is forgotten then.
    void saveUnlessLoaded(const PersistedState& state);

    // The data folder and its "Sounds" folder of imported sounds.
    std::string directory() const { return m_storage.directory(); }
    std::string soundsDirectory() const;

private:
    Loaded read(TimePoint now);

    StateStorage& m_storage;
    bool m_writable = true;
    // The file's text as `load` read and decoded it; empty otherwise.
    std::string m_loadedText;
};

} // namespace quellora
