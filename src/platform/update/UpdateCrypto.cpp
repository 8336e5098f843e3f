#include "platform/update/UpdateCrypto.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

#ifndef QUELLORA_UPDATE_KEYS
#define QUELLORA_UPDATE_KEYS ""
#endif

namespace quellora::platform {

namespace {

constexpr qint64 readSize = 1024 * 1024;
constexpr qsizetype keySize = 32;
constexpr qsizetype signatureSize = 64;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

std::string hex(const unsigned char* bytes, unsigned int size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

class Sha256 {
public:
    Sha256() : m_context(EVP_MD_CTX_new())
    {
        m_ok = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1;
    }
    void add(const char* data, std::size_t size) { m_ok = m_ok && EVP_DigestUpdate(m_context.get(), data, size) == 1; }
    std::optional<std::string> finish()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_context.get(), digest, &size) != 1)
            return std::nullopt;
        return hex(digest, size);
    }

private:
    DigestContext m_context;
    bool m_ok = false;
};

} // namespace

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
    if (signature.size() != signatureSize)
        return false;
    for (const QByteArray& raw : publicKeys) {
        if (raw.size() != keySize)
            continue;
        Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(raw.constData()), keySize));
        DigestContext context(EVP_MD_CTX_new());
        if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
            continue;
        if (EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                             static_cast<std::size_t>(signature.size()),
                             reinterpret_cast<const unsigned char*>(message.data()),
                             static_cast<std::size_t>(message.size()))
            == 1)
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
