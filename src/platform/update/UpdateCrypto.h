#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quellora::platform {

// Lower-case hexadecimal SHA-256 of bytes or of a file read in 1 MiB pieces;
// absent when the file cannot be read through.
std::string sha256Hex(QByteArrayView bytes);
std::optional<std::string> sha256HexOfFile(const QString& path);

// Whether `signature` (64 bytes) is an Ed25519 signature of `message` by one
// of `publicKeys` (each 32 raw bytes).
bool verifyEd25519(const QList<QByteArray>& publicKeys, QByteArrayView message, QByteArrayView signature);

// The keys that sign releases, as the build was configured with them
// (QUELLORA_UPDATE_KEYS: Base64 of the raw keys, separated by ';'). Several
// allow a key to be rotated; none means no update is ever installed.
QList<QByteArray> shippedUpdateKeys();
QList<QByteArray> parseUpdateKeys(std::string_view configured);

} // namespace quellora::platform
