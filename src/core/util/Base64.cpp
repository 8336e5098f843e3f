/*
 * Converts between bytes and padded Base64, three bytes to four characters. Both directions gather
 * 24 bits in one integer and cut them up again: the encoder into four values of 6 bits, the
 * decoder into three bytes, less one for each '='. The decoder's table is built from the encoder's
 * alphabet at compile time, so the two cannot disagree.
 */
#include "core/util/Base64.h"

#include <array>

namespace quellora {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// An entry of -1 marks a byte outside the alphabet, and '=' is one of those. With 256 entries
// every unsigned char is a valid index.
constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr auto decodeTable = makeDecodeTable();

} // namespace

std::string base64Encode(const ByteArray& bytes)
{
    std::string text;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        text.push_back(alphabet[(group >> 18) & 63]);
        text.push_back(alphabet[(group >> 12) & 63]);
        text.push_back(alphabet[(group >> 6) & 63]);
        text.push_back(alphabet[group & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left over gives two characters and "==", two give three and "=". The byte 0x4D
    // alone becomes "TQ==".
    if (rest > 0) {
        unsigned group = unsigned(bytes[i]) << 16;
        if (rest == 2)
            group |= unsigned(bytes[i + 1]) << 8;
        text.push_back(alphabet[(group >> 18) & 63]);
        text.push_back(alphabet[(group >> 12) & 63]);
        text.push_back(rest == 2 ? alphabet[(group >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<ByteArray> base64Decode(std::string_view text)
{
    // Empty text passes and gives an empty array, not an absent one.
    if (text.size() % 4 != 0)
        return std::nullopt;
    ByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the last group. Elsewhere '=' falls
            // through to the table, which refuses it.
            if (c == '=' && last && j >= 2) {
                values[j] = 0;
                ++padding;
                continue;
            }
            // Catches "TQ=A", where a character follows the '='.
            if (padding > 0)
                return std::nullopt; // data after padding
            values[j] = decodeTable[static_cast<unsigned char>(c)];
            if (values[j] < 0)
                return std::nullopt;
        }
        const unsigned group = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) | (unsigned(values[2]) << 6)
                               | unsigned(values[3]);
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        // "TQ==" has two padding characters and keeps one byte, 0x4D; "TWE=" has one and keeps
        // two, 0x4D and 0x61.
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>((group >> 8) & 0xFFu));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group & 0xFFu));
    }
    return bytes;
}

} // namespace quellora
