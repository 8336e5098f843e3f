#pragma once

#include "core/ports/LidGuardRequestFile.h"
#include "platform/guards/LidGuardPaths.h"

#include <cstdint>
#include <string>

namespace quellora::platform {

// This user's request file, "<base>/requests/<uid>/request.json". Each write
// goes to a temporary file in the same folder (mode 0600, synced to disk) that
// then takes the request's name in one rename, so the helper sees either the
// old request or the new one, whole. A write cut short by a crash leaves its
// temporary file behind: the next writer, made at the program's start, deletes
// those that are plainly stale.
class RequestFileWriter final : public LidGuardRequestFile {
public:
    explicit RequestFileWriter(std::uint32_t uid, std::string baseFolder = lidguard::lidGuardBaseFolder);

    Status write(std::string_view content) override;
    void remove() override;

    const std::string& path() const { return m_path; }

private:
    void removeStaleTemporaries();

    std::string m_folder;
    std::string m_path;
};

} // namespace quellora::platform
