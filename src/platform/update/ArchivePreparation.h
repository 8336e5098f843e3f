#pragma once

#include "core/update/ArchiveRules.h"
#include "core/update/ReleaseNotice.h"
#include "core/update/UpdateFailure.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace quellora::platform {

// What a preparation gives: the folder, beside the install folder, that holds
// the checked new tree; or why there is none.
using PreparationResult = std::variant<std::string, update::UpdateFailure>;

struct PreparationInput {
    std::string archivePath;   // the downloaded archive
    update::ReleaseNotice notice;
    std::int64_t currentBuild = 0;
    std::string installFolder; // the folder that holds bin/dovrel
    std::string unique;        // keeps this preparation's names apart
    QList<QByteArray> publicKeys;
    update::ArchiveLimits limits;
    std::chrono::steady_clock::time_point deadline;
};

// Blocking; runs off the main thread. The archive's bytes are checked against
// the notice's SHA-256 and signature before a single entry is read; then they
// are unpacked into a fresh private folder beside the install folder, and the
// tree is checked against its manifest and build record. Whatever fails
// leaves nothing behind but the archive, which the caller removes.
PreparationResult prepareArchive(const PreparationInput& input);

} // namespace quellora::platform
