#pragma once

#include <cstddef>

namespace quellora::platform {

// What the update's checks need of OpenSSL, handed out by the module that
// links it (libquellora_updatecrypto.so): the program loads OpenSSL only when
// it prepares an update or the self-test checks one, never to sit in the tray.
struct UpdateCryptoFunctions {
    // A SHA-256 in progress, or null when none could be started.
    void* (*sha256Begin)();
    bool (*sha256Add)(void* hash, const char* data, std::size_t size);
    // Writes the 32-byte digest and frees the hash, also when it fails (with
    // a null `digest` it only frees).
    bool (*sha256End)(void* hash, unsigned char* digest);
    // Whether `signature` (64 bytes) is an Ed25519 signature of `message` by
    // the 32-byte public `key`.
    bool (*verifyEd25519)(const unsigned char* key, const unsigned char* message, std::size_t messageSize,
                          const unsigned char* signature);
};

inline constexpr std::size_t sha256Size = 32;
inline constexpr const char* updateCryptoModuleName = "libquellora_updatecrypto.so";
inline constexpr const char* updateCryptoSymbol = "quellora_update_crypto";

} // namespace quellora::platform

// The module's one entry: the functions above, valid while the module is loaded.
extern "C" const quellora::platform::UpdateCryptoFunctions* quellora_update_crypto();
