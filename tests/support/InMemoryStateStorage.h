#pragma once

#include "core/ports/StateStorage.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quellora::testing {

// A data folder in memory: the state file, the files kept aside, and switches
// that make reading, writing or keeping aside fail.
class InMemoryStateStorage final : public StateStorage {
public:
    explicit InMemoryStateStorage(std::string folder = "/data/Dovrel") : m_folder(std::move(folder)) {}

    std::string directory() const override { return m_folder; }
    StateFileContents readStateFile() override;
    std::size_t maxReadableBytes() const override { return maxFileBytes; }
    Status writeStateFile(std::string_view bytes) override;
    Result<std::string> keepStateFileAside(TimePoint now) override;
    bool hasStateFilesKeptAside() const override { return !keptAside.empty(); }

    // The file's content; absent when there is none.
    std::optional<std::string> file;
    // Files kept aside, by name.
    std::map<std::string, std::string> keptAside;
    // Every document written, in order.
    std::vector<std::string> writes;

    std::optional<std::string> readError;  // the file exists but cannot be read
    std::optional<std::string> writeError; // a read-only folder
    std::optional<std::string> keepAsideError;
    // A larger file reads as unreadable, as on disk.
    std::size_t maxFileBytes = 4 * 1024 * 1024;

private:
    std::string m_folder;
};

} // namespace quellora::testing
