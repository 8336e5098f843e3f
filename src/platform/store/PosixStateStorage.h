#pragma once

#include "core/ports/StateStorage.h"

#include <cstddef>
#include <string>

namespace quellora::platform {

// ${XDG_DATA_HOME:-~/.local/share}/Dovrel: the data folder with "state.json"
// and "Sounds". XDG_DATA_HOME counts only when it is an absolute path.
std::string defaultDataDirectory();

// The state file on disk. A write goes to a new file of its own in the same
// folder ("state.json.tmp-" and six random characters), is flushed to the
// disk and then renamed over "state.json", so the file is always either the
// old or the new document, whenever the process dies.
class PosixStateStorage final : public StateStorage {
public:
    // Far over any real state: the alarms are the only list without a bound
    // (the wake history keeps 400 dates, the excused days 90), and one alarm
    // with every field set takes about 1 KB, so this holds thousands of them.
    // A larger file is refused unread, like any other unreadable file, and
    // the store writes nothing larger.
    static constexpr std::size_t maxStateFileBytes = 4 * 1024 * 1024;

    explicit PosixStateStorage(std::string directory = defaultDataDirectory());

    std::string directory() const override { return m_directory; }
    StateFileContents readStateFile() override;
    std::size_t maxReadableBytes() const override { return maxStateFileBytes; }
    Status writeStateFile(std::string_view bytes) override;
    // "state.json.unreadable-20250309T060000Z", with "-2", "-3"... when that
    // name is taken: an earlier kept file is never replaced.
    Result<std::string> keepStateFileAside(TimePoint now) override;
    bool hasStateFilesKeptAside() const override;

    std::string stateFilePath() const;

private:
    std::string m_directory;
    // The first save of a run clears what saves of earlier runs left behind.
    bool m_leftoversRemoved = false;
};

} // namespace quellora::platform
