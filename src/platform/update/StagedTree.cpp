/*
 * Decides whether an unpacked tree is exactly what its manifest and the release notice promise.
 * The two record files are read and decoded first, then the build record is compared with the
 * notice, and only then is the tree walked and its files hashed, so cheap refusals come before the
 * costly work. The first mismatch ends the check.
 */
#include "platform/update/StagedTree.h"

#include "platform/update/UpdateCrypto.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace quellora::platform {

namespace fs = std::filesystem;
using update::UpdateFailure;

namespace {

constexpr qint64 maxRecordBytes = 4 * 1024 * 1024;

std::optional<std::string> readSmallFile(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxRecordBytes)
        return std::nullopt;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so a file that grew after the size test shows
    // itself by its length.
    const QByteArray bytes = file.read(maxRecordBytes + 1);
    if (bytes.size() > maxRecordBytes)
        return std::nullopt;
    return bytes.toStdString();
}

} // namespace

std::optional<update::BuildRecord> readBuildRecord(const std::string& folder)
{
    const auto text = readSmallFile(fs::path(folder) / update::buildRecordName);
    if (!text)
        return std::nullopt;
    auto record = update::BuildRecord::decode(*text);
    if (!record)
        return std::nullopt;
    return std::move(*record);
}

std::optional<UpdateFailure> checkStagedTree(const std::string& folder, const update::ReleaseNotice& notice,
                                             std::int64_t currentBuild, std::chrono::steady_clock::time_point deadline)
{
    const fs::path root(folder);
    const auto manifestText = readSmallFile(root / update::manifestName);
    const auto recordText = readSmallFile(root / update::buildRecordName);
    if (!manifestText || !recordText)
        return UpdateFailure::missing;
    const auto manifest = update::Manifest::decode(*manifestText);
    const auto record = update::BuildRecord::decode(*recordText);
    if (!manifest || !record)
        return UpdateFailure::notOurs;
    if (const auto failure = update::checkBuildRecord(*record, notice, currentBuild))
        return failure;

    // The pointers lead into manifest->entries, which stays unchanged until the function returns.
    // A path listed twice gets one place here, so it counts once in the final comparison.
    std::map<std::string, const update::ManifestEntry*> expected;
    for (const auto& entry : manifest->entries)
        expected.emplace(entry.path, &entry);

    std::error_code error;
    std::size_t seen = 0;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (std::chrono::steady_clock::now() > deadline)
            return UpdateFailure::unpack;
        const auto relative = it->path().lexically_relative(root).generic_string();
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            return UpdateFailure::notOurs;
        // The manifest is passed over without being counted. The build record gets no such
        // exception and must be listed like any other file.
        if (relative == update::manifestName) {
            if (!S_ISREG(info.st_mode))
                return UpdateFailure::notOurs;
            continue;
        }
        const auto found = expected.find(relative);
        if (found == expected.end())
            return UpdateFailure::notOurs;
        const auto& entry = *found->second;
        const bool isFile = entry.kind == update::ManifestEntry::Kind::file;
        if ((isFile && !S_ISREG(info.st_mode)) || (!isFile && !S_ISDIR(info.st_mode))
            || (info.st_mode & 07777) != entry.mode)
            return UpdateFailure::notOurs;
        if (isFile && sha256HexOfFile(QString::fromStdString(it->path().string())) != entry.sha256)
            return UpdateFailure::notOurs;
        ++seen;
    }
    // A failed step also ends the loop, so a broken-off walk must be told from a complete one
    // before counting.
    if (error)
        return UpdateFailure::notOurs;
    // Each item counted was found in the map, so a smaller count means that a listed item is
    // absent: 12 expected and 11 seen gives missing.
    if (seen != expected.size())
        return UpdateFailure::missing;
    return std::nullopt;
}

} // namespace quellora::platform
