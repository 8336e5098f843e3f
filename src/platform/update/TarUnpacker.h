#pragma once

#include "core/update/ArchiveRules.h"
#include "core/util/Result.h"

#include <QByteArrayView>

#include <chrono>
#include <string>

namespace quellora::platform {

// Unpacks a POSIX ustar archive, held whole in memory, into an empty folder.
// Every entry must pass the archive rules before anything of it is written;
// only plain files and folders are ever created, each file new (never opened
// through an existing name or a link), so nothing can land outside the
// folder. Unpacking stops at the first fault, and at `deadline`; what was
// written stays for the caller to remove.
Status unpackTar(QByteArrayView archive, const std::string& folder, const update::ArchiveLimits& limits,
                 std::chrono::steady_clock::time_point deadline);

} // namespace quellora::platform
