/*
 * Names the reasons for not installing an update, judges a build record against the notice and the
 * running build, and forms the names used beside the install folder. Those names are all built on
 * leftoverPrefix, so one prefix finds every leftover. For a folder "dovrel" the prefix is
 * ".dovrel.".
 */
#include "core/update/UpdateFailure.h"

namespace quellora::update {

std::string_view failureName(UpdateFailure failure)
{
    switch (failure) {
    case UpdateFailure::download:
        return "download";
    case UpdateFailure::checksum:
        return "checksum";
    case UpdateFailure::signature:
        return "signature";
    case UpdateFailure::unpack:
        return "unpack";
    case UpdateFailure::missing:
        return "missing";
    case UpdateFailure::notOurs:
        return "notOurs";
    case UpdateFailure::wrongBuild:
        return "wrongBuild";
    case UpdateFailure::copy:
        return "copy";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

std::string notInstalledLogLine(std::string_view reason)
{
    return "update not installed (" + std::string(reason) + "); opening the download page";
}

std::optional<UpdateFailure> checkBuildRecord(const BuildRecord& record, const ReleaseNotice& notice,
                                              std::int64_t currentBuild)
{
    if (record.appId != ownAppId)
        return UpdateFailure::notOurs;
    // With build 40 running and a notice for 42, a record saying 41 is refused; a record saying 42
    // is refused as well once 42 is running.
    if (record.build != notice.build || record.build <= currentBuild)
        return UpdateFailure::wrongBuild;
    return std::nullopt;
}

std::string leftoverPrefix(std::string_view installFolderName)
{
    return "." + std::string(installFolderName) + ".";
}

std::string stagedName(std::string_view installFolderName, std::string_view unique)
{
    // The folder "dovrel" and the unique part "a1" give ".dovrel.incoming-a1".
    return leftoverPrefix(installFolderName) + "incoming-" + std::string(unique);
}

std::string unpackName(std::string_view installFolderName, std::string_view unique)
{
    return leftoverPrefix(installFolderName) + "unpack-" + std::string(unique);
}

std::string previousName(std::string_view installFolderName)
{
    // Has no unique part, so one install folder has one such name.
    return leftoverPrefix(installFolderName) + "previous";
}

} // namespace quellora::update
