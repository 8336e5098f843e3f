/*
 * Computes SHA-256 digests and checks Ed25519 signatures through a table of functions taken from a
 * separately loaded module on first use. Both hashing functions drive the same small owner class,
 * in which a failed step sticks, so an error at any point ends in no digest. The signature check
 * tries the given keys one after another and accepts the first that fits. The build's own keys are
 * decoded from Base64 text once and then kept.
 */
#include "platform/update/UpdateCrypto.h"

#include "core/util/Log.h"
#include "platform/update/UpdateCryptoFunctions.h"
#include "platform/util/ModulePaths.h"

#include <QFile>

#include <utility>

#ifndef QUELLORA_UPDATE_KEYS
#define QUELLORA_UPDATE_KEYS ""
#endif

namespace quellora::platform {

namespace {

constexpr qint64 readSize = 1024 * 1024;
constexpr qsizetype keySize = 32;
constexpr qsizetype signatureSize = 64;

// Loaded on the first hash or signature and kept; null when the module is
// missing (said once in the log): every hash then fails and no signature
// holds, so nothing is ever installed unchecked.
const UpdateCryptoFunctions* crypto()
{
    // The initialiser runs once, even when threads meet here. A null outcome is kept as well, so a
    // module that appears later is not noticed until the program restarts.
    static const UpdateCryptoFunctions* const functions = [] {
        using Entry = const UpdateCryptoFunctions* (*)();
        const ModuleSymbol found =
            findModuleSymbol(modulePaths(updateCryptoModuleName), updateCryptoSymbol, "no update checks inside");
        if (!found.address) {
            log::failure("loading the update checks", "the update crypto module is missing (" + found.reasons + ")");
            return static_cast<const UpdateCryptoFunctions*>(nullptr);
        }
        // The symbol is the module's entry function, not the table itself, so it is cast to that
        // function's type and called. Entry must match the declaration of
        // quellora_update_crypto().
        return reinterpret_cast<Entry>(found.address)();
    }();
    return functions;
}

std::string hex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high four bits come first: byte 0x3C gives '3', then 'c'.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

// One hash from start to end: add() as often as needed, then finish() once. Copying is off because
// two owners would free the same hash twice.
class Sha256 {
public:
    Sha256() : m_functions(crypto()), m_hash(m_functions ? m_functions->sha256Begin() : nullptr) {}
    ~Sha256()
    {
        // Still held only when finish() was not reached, as when sha256HexOfFile() gives up after
        // a read error.
        if (m_hash)
            m_functions->sha256End(m_hash, nullptr);
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, std::size_t size)
    {
        // After one failure nothing more is fed in and m_ok stays false, so a later piece cannot
        // hide a gap.
        m_ok = m_ok && m_hash && m_functions->sha256Add(m_hash, data, size);
    }
    std::optional<std::string> finish()
    {
        if (!m_hash)
            return std::nullopt;
        unsigned char digest[sha256Size];
        // The member is cleared before the call because sha256End() frees the hash even when it
        // fails; the destructor must not free it again.
        const bool ended = m_functions->sha256End(std::exchange(m_hash, nullptr), digest);
        if (!m_ok || !ended)
            return std::nullopt;
        return hex(digest, sha256Size);
    }

private:
    // Declared before m_hash: members are initialised in this order, and the hash is begun through
    // this pointer.
    const UpdateCryptoFunctions* m_functions;
    void* m_hash;
    bool m_ok = true;
};

} // namespace

// Gives an empty string when no digest could be made; a real one has 64 characters.
std::string sha256Hex(QByteArrayView bytes)
{
    Sha256 hash;
    hash.add(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return hash.finish().value_or(std::string());
}

std::optional<std::string> sha256HexOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Sha256 hash;
    while (true) {
        const QByteArray chunk = file.read(readSize);
        // An empty chunk means the end of the file or a read error; file.error() below tells them
        // apart, so a partly read file gets no digest.
        if (chunk.isEmpty())
            break;
        hash.add(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.finish();
}

bool verifyEd25519(const QList<QByteArray>& publicKeys, QByteArrayView message, QByteArrayView signature)
{
    const UpdateCryptoFunctions* functions = crypto();
    // The module's function takes bare pointers without lengths for key and signature, so both
    // sizes must be checked on this side or it could read past their ends.
    if (!functions || signature.size() != signatureSize)
        return false;
    for (const QByteArray& raw : publicKeys) {
        if (raw.size() != keySize)
            continue;
        if (functions->verifyEd25519(reinterpret_cast<const unsigned char*>(raw.constData()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     static_cast<std::size_t>(message.size()),
                                     reinterpret_cast<const unsigned char*>(signature.data())))
            return true;
    }
    return false;
}

QList<QByteArray> parseUpdateKeys(std::string_view configured)
{
    QList<QByteArray> keys;
    const QByteArray text = QByteArray(configured.data(), static_cast<qsizetype>(configured.size()));
    for (const QByteArray& part : text.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Strict decoding: without this option Qt skips characters that are not Base64. An entry
        // that fails, or does not decode to 32 bytes, is left out while the others still count.
        const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == keySize)
            keys.append(decoded.decoded);
    }
    return keys;
}

QList<QByteArray> shippedUpdateKeys()
{
    static const QList<QByteArray> keys = parseUpdateKeys(QUELLORA_UPDATE_KEYS);
    return keys;
}

} // namespace quellora::platform
