// The update crypto module's entry point: SHA-256 and Ed25519 from OpenSSL.
#include "platform/update/UpdateCryptoFunctions.h"

#include <openssl/evp.h>

namespace {

using quellora::platform::sha256Size;

void* sha256Begin()
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A failed allocation skips this block and returns the null context. A context that cannot be
    // set up is freed here, since the caller never gets to see it.
    if (context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        return nullptr;
    }
    return context;
}

bool sha256Add(void* hash, const char* data, std::size_t size)
{
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(hash), data, size) == 1;
}

bool sha256End(void* hash, unsigned char* digest)
{
    auto* context = static_cast<EVP_MD_CTX*>(hash);
    // OpenSSL writes into a buffer big enough for any of its digests; the caller's 32 bytes are
    // touched only on full success.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = digest && EVP_DigestFinal_ex(context, out, &size) == 1 && size == sha256Size;
    EVP_MD_CTX_free(context);
    if (ok) {
        for (unsigned int i = 0; i < size; ++i)
            digest[i] = out[i];
    }
    return ok;
}

bool verifyEd25519(const unsigned char* rawKey, const unsigned char* message, std::size_t messageSize,
                   const unsigned char* signature)
{
    constexpr std::size_t keySize = 32;
    constexpr std::size_t signatureSize = 64;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, rawKey, keySize);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing, and OpenSSL offers it only in one
    // call over the whole message. Only 1 means valid; other values cover mismatches and errors.
    const bool ok = key && context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1
                    && EVP_DigestVerify(context, signature, signatureSize, message, messageSize) == 1;
    // Both free functions accept null, so a failed allocation needs no path of its own.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

const quellora::platform::UpdateCryptoFunctions functions{sha256Begin, sha256Add, sha256End, verifyEd25519};

} // namespace

// The exported, unmangled name must equal updateCryptoSymbol, by which the program looks it up.
extern "C" __attribute__((visibility("default"))) const quellora::platform::UpdateCryptoFunctions*
quellora_update_crypto()
{
    return &functions;
}
