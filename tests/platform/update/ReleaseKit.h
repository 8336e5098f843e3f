#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace quellora::testing {

// A throw-away Ed25519 key pair made by the openssl tool for one test.
struct SigningKey {
    std::string privatePem; // path of the private key
    QByteArray publicRaw;   // the 32 raw bytes of the public key

    static std::optional<SigningKey> create(const std::string& folder, const std::string& name);
};

// The openssl tool's own signature (Base64) and SHA-256 (hex) of a file: an
// implementation independent of the program's.
std::string opensslSignature(const SigningKey& key, const std::string& file);
std::string opensslSha256(const std::string& file);

// A ustar archive written entry by entry, with any name, mode and type, so
// that the tests can make the archives no release tool would.
class TarWriter {
public:
    void file(const std::string& name, const QByteArray& data, std::uint32_t mode = 0644);
    void folder(const std::string& name, std::uint32_t mode = 0755);
    void special(const std::string& name, char typeFlag, const std::string& linkTarget = {}, std::uint32_t mode = 0644);
    QByteArray finish() const; // with the end marker
    QByteArray withoutEnd() const { return m_bytes; }

private:
    void header(const std::string& name, char typeFlag, std::uint32_t mode, std::uint64_t size,
                const std::string& linkTarget);
    QByteArray m_bytes;
};

// An install folder of the given build: bin/dovrel, a script that writes its
// arguments to `marker` when run, and a share file.
void makeInstallFolder(const std::string& folder, std::int64_t build, const std::string& marker);

// Runs the release script on `folder`; gives the version.json text, with the
// archive beside it in `out`.
std::optional<std::string> makeRelease(const std::string& folder, const std::string& version, std::int64_t build,
                                       const std::string& url, const SigningKey& key, const std::string& out);

std::string readText(const std::string& path);
void writeBytes(const std::string& path, const QByteArray& bytes);
// The names in a folder, sorted, one level deep.
std::string listing(const std::string& folder);

} // namespace quellora::testing
