#pragma once

#include "core/update/ReleaseNotice.h"
#include "core/update/UpdateFailure.h"
#include "core/update/UpdateFormats.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quellora::platform {

// Checks an unpacked or staged install folder against the manifest it holds:
// the tree has exactly the manifest's items (and the manifest), each of its
// kind and mode, each file with its SHA-256, nothing else (no link, no
// device, no stray file); its build record names this application and the
// notice's build, newer than the running one. Gives the reason it fails.
std::optional<update::UpdateFailure> checkStagedTree(const std::string& folder, const update::ReleaseNotice& notice,
                                                     std::int64_t currentBuild,
                                                     std::chrono::steady_clock::time_point deadline);

// The build record of an install folder, when it has a readable one.
std::optional<update::BuildRecord> readBuildRecord(const std::string& folder);

} // namespace quellora::platform
