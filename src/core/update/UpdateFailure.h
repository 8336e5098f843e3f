#pragma once

#include "core/update/ReleaseNotice.h"
#include "core/update/UpdateFormats.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellora::update {

// Why a prepared or staged update is not installed.
enum class UpdateFailure {
    download,   // the transfer failed, was not a 200, went over its cap or its time
    checksum,   // no SHA-256 in the notice, or the archive's digest differs
    signature,  // no signature in the notice, or it does not verify with a shipped key
    unpack,     // the archive is malformed, breaks an entry rule, or unpacking failed or timed out
    missing,    // the unpacked tree lacks its build record, manifest or program
    notOurs,    // the build record names another application, or the tree differs from its manifest
    wrongBuild, // the build is not the notice's, or not newer than the running one
    copy,       // the staged tree could not be moved into place or fails its re-check
};

std::string_view failureName(UpdateFailure failure);

// The line for the log when an install falls back to the download page.
std::string notInstalledLogLine(std::string_view reason);

// Whether a build record belongs in place of the running build for this notice.
std::optional<UpdateFailure> checkBuildRecord(const BuildRecord& record, const ReleaseNotice& notice,
                                              std::int64_t currentBuild);

// Names beside the install folder ".../dovrel": the hidden staged tree and
// the previous copy while it is being removed. `unique` keeps concurrent
// preparations apart.
std::string stagedName(std::string_view installFolderName, std::string_view unique);
std::string unpackName(std::string_view installFolderName, std::string_view unique);
std::string previousName(std::string_view installFolderName);
// The prefix of every name above, for the clean-up at start.
std::string leftoverPrefix(std::string_view installFolderName);

} // namespace quellora::update
