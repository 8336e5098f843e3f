/*
 * Makes the material the update tests feed to the program: keys and signatures from the openssl
 * tool, hand-built tar archives, install folders and whole releases. External tools run through
 * one helper that turns a failed run into an empty optional, so callers can stop early. A release
 * needs an install folder and a key first, since the release script packs the one and signs with
 * the other. The small file helpers report no errors; a failed read shows up as empty content.
 */
#include "ReleaseKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quellora::testing {

namespace {

std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, crashes, exits with a code other than 0 or takes over 60 s gives
    // nullopt, so any output returned comes from a successful run.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Gives empty bytes both for an empty file and for one that cannot be opened.
QByteArray readAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<SigningKey> SigningKey::create(const std::string& folder, const std::string& name)
{
    SigningKey key;
    key.privatePem = folder + "/" + name + ".pem";
    const std::string publicDer = folder + "/" + name + ".pub.der";
    if (!run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", QString::fromStdString(key.privatePem)})
        || !run("openssl", {"pkey", "-in", QString::fromStdString(key.privatePem), "-pubout", "-outform", "DER", "-out",
                            QString::fromStdString(publicDer)}))
        return std::nullopt;
    const QByteArray der = readAll(publicDer);
    if (der.size() < 32)
        return std::nullopt;
    // The DER form of an Ed25519 public key is a short fixed header followed by the raw key, 44
    // bytes in all, so the last 32 are the key itself.
    key.publicRaw = der.right(32);
    return key;
}

std::string opensslSignature(const SigningKey& key, const std::string& file)
{
    const std::string out = file + ".sig";
    // Ed25519 signs the message and not a digest of it, hence -rawin. The signature goes to a file
    // beside the input, as raw bytes that are then turned into Base64.
    run("openssl", {"pkeyutl", "-sign", "-inkey", QString::fromStdString(key.privatePem), "-rawin", "-in",
                    QString::fromStdString(file), "-out", QString::fromStdString(out)});
    return readAll(out).toBase64().toStdString();
}

std::string opensslSha256(const std::string& file)
{
    const auto out = run("openssl", {"dgst", "-sha256", "-r", QString::fromStdString(file)});
    // With -r the line starts with the digest, 64 hex digits, followed by the file name, which is
    // cut off here.
    return out ? out->left(64).toStdString() : std::string();
}

void TarWriter::header(const std::string& name, char typeFlag, std::uint32_t mode, std::uint64_t size,
                       const std::string& linkTarget)
{
    // Starting from zeros leaves unused fields empty and ends shorter strings with a NUL. Names
    // and link targets are cut at 100 bytes, the width of their fields.
    char block[512] = {};
    std::memcpy(block, name.data(), std::min<std::size_t>(name.size(), 100));
    std::snprintf(block + 100, 8, "%07o", mode);
    std::snprintf(block + 108, 8, "%07o", 0);
    std::snprintf(block + 116, 8, "%07o", 0);
    std::snprintf(block + 124, 12, "%011llo", static_cast<unsigned long long>(size));
    std::snprintf(block + 136, 12, "%011o", 0);
    block[156] = typeFlag;
    std::memcpy(block + 157, linkTarget.data(), std::min<std::size_t>(linkTarget.size(), 100));
    std::memcpy(block + 257, "ustar", 6);
    std::memcpy(block + 263, "00", 2);
    // The checksum is defined over the header with its own field read as spaces, so this must come
    // after the other fields are set and before the sum.
    std::memset(block + 148, ' ', 8);
    unsigned sum = 0;
    for (const char c : block)
        sum += static_cast<unsigned char>(c);
    // Six octal digits and a NUL fill seven bytes, and the eighth keeps its space, as the format
    // wants. The largest possible sum, 512 * 255 = 130560, is 377000 in octal and fits.
    std::snprintf(block + 148, 8, "%06o", sum);
    m_bytes.append(block, sizeof block);
}

void TarWriter::file(const std::string& name, const QByteArray& data, std::uint32_t mode)
{
    header(name, '0', mode, static_cast<std::uint64_t>(data.size()), {});
    m_bytes.append(data);
    // Data is filled up to whole 512-byte blocks: 700 bytes get 324 zeros, 512 bytes get none
    // thanks to the outer remainder.
    m_bytes.append(QByteArray((512 - data.size() % 512) % 512, '\0'));
}

void TarWriter::folder(const std::string& name, std::uint32_t mode)
{
    header(name, '5', mode, 0, {});
}

void TarWriter::special(const std::string& name, char typeFlag, const std::string& linkTarget, std::uint32_t mode)
{
    header(name, typeFlag, mode, 0, linkTarget);
}

QByteArray TarWriter::finish() const
{
    // Two zero blocks mark the end of a tar archive. They go on a copy, so more entries can still
    // be added.
    return m_bytes + QByteArray(1024, '\0');
}

void makeInstallFolder(const std::string& folder, std::int64_t build, const std::string& marker)
{
    std::filesystem::create_directories(folder + "/bin");
    std::filesystem::create_directories(folder + "/share/dovrel");
    // The marker path stands in single quotes in the script, so it must not contain one itself.
    writeBytes(folder + "/bin/dovrel", QByteArray("#!/bin/sh\necho \"build " + QByteArray::number(static_cast<qlonglong>(build))
                                                  + " $*\" > '" + QByteArray::fromStdString(marker) + "'\n"));
    ::chmod((folder + "/bin/dovrel").c_str(), 0755);
    writeBytes(folder + "/share/dovrel/build.txt", QByteArray::number(static_cast<qlonglong>(build)));
    writeBytes(folder + "/build.json", R"({"appId":"com.dovrel.app","version":"1.4","build":)"
                                           + QByteArray::number(static_cast<qlonglong>(build)) + "}");
}

std::optional<std::string> makeRelease(const std::string& folder, const std::string& version, std::int64_t build,
                                       const std::string& url, const SigningKey& key, const std::string& out)
{
    const auto done = run("python3", {QStringLiteral(QUELLORA_FIXTURES_DIR "/../../scripts/make-update-release.py"), "--folder",
                                      QString::fromStdString(folder), "--version", QString::fromStdString(version),
                                      "--build", QString::number(build), "--url", QString::fromStdString(url),
                                      "--key", QString::fromStdString(key.privatePem), "--out",
                                      QString::fromStdString(out)});
    if (!done)
        return std::nullopt;
    return readText(out + "/version.json");
}

std::string readText(const std::string& path)
{
    return readAll(path).toStdString();
}

void writeBytes(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

std::string listing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        names.push_back(item.path().filename().string());
    // A directory is iterated in no set order, so sorting makes the text comparable. Each name is
    // followed by a space, so a lone entry reads "dovrel "; an unreadable folder gives an empty
    // string.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names)
        text += name + " ";
    return text;
}

} // namespace quellora::testing
