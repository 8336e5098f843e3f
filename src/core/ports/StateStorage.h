#pragma once

#include "core/ports/Clock.h"
#include "core/util/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quellora {

// What reading the state file found.
struct StateFileContents {
    enum class Outcome {
        read,    // `bytes` holds the whole file
        missing, // there is no file (a first launch)
        failed,  // the file exists but could not be read; `error` says why
    };
    Outcome outcome = Outcome::missing;
    std::string bytes;
    std::string error;
};

// The data folder and its "state.json". Writing is atomic: a reader sees the
// old document or the new one, never a mix, even when the writer dies halfway.
class StateStorage {
public:
    virtual ~StateStorage() = default;

    // The data folder (not created by asking); it also holds "Sounds".
    virtual std::string directory() const = 0;
    virtual StateFileContents readStateFile() = 0;
    // The size of the largest file readStateFile reads: a larger one is
    // unreadable, so nothing larger may be written.
    virtual std::size_t maxReadableBytes() const = 0;
    // Creates the folder when needed and replaces "state.json" with `bytes`.
    // A failure leaves the previous file as it was.
    virtual Status writeStateFile(std::string_view bytes) = 0;
    // Moves an unreadable "state.json" aside under a name that no earlier kept
    // file has; returns that name.
    virtual Result<std::string> keepStateFileAside(TimePoint now) = 0;
    // Whether the folder holds a file kept aside now or at an earlier start.
    virtual bool hasStateFilesKeptAside() const = 0;
};

} // namespace quellora
