/*
 * Checks the SHA-256 and Ed25519 functions that updates are verified with, against published
 * values and against each other. The hash of a file must equal the hash of the same bytes in
 * memory, and a signature must hold for its exact message under at least one of the listed keys.
 */
#include "platform/update/UpdateCrypto.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace quellora::platform {
namespace {

// The hashes and signatures come from the module that links OpenSSL, loaded
// on first use as in the program.
TEST(UpdateCrypto, HashesMatchTheStandardsVectorsForBytesAndFiles)
{
    EXPECT_EQ(sha256Hex(QByteArrayView()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex(QByteArrayView("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    testing::TempDir dir;
    const QString path = QString::fromStdString(dir / "archive.tar");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 7 extra bytes leave a short last read, so a file hash that dropped or padded the tail
    // would differ from the one in memory.
    const QByteArray bytes(3 * 1024 * 1024 + 7, 'q'); // over several reads
    file.write(bytes);
    file.close();
    EXPECT_EQ(sha256HexOfFile(path), sha256Hex(bytes));
    // A file that cannot be read gives no hash at all, not the hash of empty input.
    EXPECT_EQ(sha256HexOfFile(QString::fromStdString(dir / "missing.tar")), std::nullopt);
}

TEST(UpdateCrypto, ASignatureHoldsOnlyForItsMessageAndOneOfTheKeys)
{
    // RFC 8032, Ed25519 test 2: a one-byte message.
    const QByteArray key = QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const QByteArray message = QByteArray::fromHex("72");
    const QByteArray signature =
        QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                            "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    QByteArray otherKey = key;
    // One flipped bit is enough to make a key or signature of the right length but the wrong
    // value.
    otherKey[0] = static_cast<char>(otherKey[0] ^ 1);
    QByteArray otherSignature = signature;
    otherSignature[10] = static_cast<char>(otherSignature[10] ^ 1);

    struct Case {
        const char* what;
        QList<QByteArray> keys;
        QByteArray message;
        QByteArray signature;
        bool holds;
    };
    // A list holds if one key fits, so a malformed or foreign key before the right one must be
    // skipped and not end the search. An empty list holds for nothing, and a signature of 63 bytes
    // instead of 64 is refused.
    const std::vector<Case> cases = {
        {"its key", {key}, message, signature, true},
        {"a rotated key list", {otherKey, QByteArray("short"), key}, message, signature, true},
        {"another key", {otherKey}, message, signature, false},
        {"no key", {}, message, signature, false},
        {"another message", {key}, QByteArray::fromHex("73"), signature, false},
        {"a changed signature", {key}, message, otherSignature, false},
        {"a cut signature", {key}, message, signature.left(63), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyEd25519(c.keys, c.message, c.signature), c.holds) << c.what;
}

} // namespace
} // namespace quellora::platform
