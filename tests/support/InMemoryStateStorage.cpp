/*
 * Keeps the state file in an optional string, so tests can inspect what was written and force
 * failures. Keeping it aside moves the content into a map, after which a read reports the file
 * missing.
 */
#include "support/InMemoryStateStorage.h"

namespace quellora::testing {

StateFileContents InMemoryStateStorage::readStateFile()
{
    if (!file)
        return {StateFileContents::Outcome::missing, {}, {}};
    if (readError)
        return {StateFileContents::Outcome::failed, {}, *readError};
    // A file of exactly maxFileBytes still reads.
    if (file->size() > maxFileBytes)
        return {StateFileContents::Outcome::failed, {}, "the file is larger than a state file can be"};
    return {StateFileContents::Outcome::read, *file, {}};
}

Status InMemoryStateStorage::writeStateFile(std::string_view bytes)
{
    // A forced failure leaves both the file and the list of writes untouched.
    if (writeError)
        return Status::failure(*writeError);
    file = std::string(bytes);
    writes.emplace_back(bytes);
    return Status::success();
}

Result<std::string> InMemoryStateStorage::keepStateFileAside(TimePoint)
{
    if (keepAsideError)
        return Result<std::string>::failure(*keepAsideError);
    if (!file)
        return Result<std::string>::failure("there is no state file");
    // Numbered from the count already kept: the first name ends in -1, the next in -2.
    std::string name = "state.json.unreadable-" + std::to_string(keptAside.size() + 1);
    keptAside[name] = *file;
    file.reset();
    return name;
}

} // namespace quellora::testing
