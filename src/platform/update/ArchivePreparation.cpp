/*
 * Turns a downloaded archive into an unpacked, checked folder beside the install folder, or gives
 * the reason it could not. The digest and signature are checked over the bytes in memory before
 * anything is written, and those same bytes are then unpacked. Each failure after the folder is
 * made removes it again.
 */
#include "platform/update/ArchivePreparation.h"

#include "core/util/Base64.h"
#include "platform/update/InstallFolder.h"
#include "platform/update/StagedTree.h"
#include "platform/update/TarUnpacker.h"
#include "platform/update/UpdateCrypto.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <filesystem>

namespace quellora::platform {

namespace fs = std::filesystem;
using update::UpdateFailure;

namespace {

// The archive is held whole: Ed25519 signs the message in one piece, and
// unpacking reads only from the bytes that were verified.
std::optional<QByteArray> readArchive(const std::string& path, std::uint64_t maxBytes)
{
    QFile file(QString::fromStdString(path));
    // The size is checked before reading, so a file over the cap is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || static_cast<std::uint64_t>(file.size()) > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

PreparationResult prepareArchive(const PreparationInput& input)
{
    const auto& notice = input.notice;
    // A missing or malformed digest counts as a mismatch, and costs no reading of the archive.
    if (!notice.sha256 || !update::isSha256Text(*notice.sha256))
        return UpdateFailure::checksum;
    const auto signature = notice.signature ? base64Decode(*notice.signature) : std::nullopt;
    if (!signature)
        return UpdateFailure::signature;

    // Twice the unpacked cap leaves room for headers and padding.
    const auto bytes = readArchive(input.archivePath, input.limits.maxTotalBytes * 2);
    if (!bytes)
        return UpdateFailure::download;
    std::string expected = *notice.sha256;
    // The digests are compared as text, so AB12 in the notice has to become ab12 first.
    for (auto& c : expected)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sha256Hex(*bytes) != expected)
        return UpdateFailure::checksum;
    const QByteArrayView signatureBytes(reinterpret_cast<const char*>(signature->data()),
                                        static_cast<qsizetype>(signature->size()));
    if (!verifyEd25519(input.publicKeys, *bytes, signatureBytes))
        return UpdateFailure::signature;

    const fs::path install(input.installFolder);
    // For /opt/app the name is app and the new folder goes in /opt. The path must not end in a
    // slash, which would leave the name empty.
    const std::string name = install.filename().string();
    const fs::path unpacked = install.parent_path() / update::unpackName(name, input.unique);
    // mkdir fails on an existing name, so the clean-up below only removes a folder made by this
    // call.
    if (::mkdir(unpacked.c_str(), 0700) != 0)
        return UpdateFailure::unpack;
    if (!unpackTar(*bytes, unpacked.string(), input.limits, input.deadline)) {
        removeTree(unpacked.string());
        return UpdateFailure::unpack;
    }
    if (const auto failure = checkStagedTree(unpacked.string(), notice, input.currentBuild, input.deadline)) {
        removeTree(unpacked.string());
        return *failure;
    }
    // From here the folder is the caller's to use or remove.
    return unpacked.string();
}

} // namespace quellora::platform
