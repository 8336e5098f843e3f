/*
 * Fills identifiers from one random engine that lives as long as the process, and converts them to
 * and from text. parse() places hyphens by text position and toString() by byte index, so the two
 * sets of numbers must describe the same layout.
 */
#include "core/util/Uuid.h"

#include <random>

namespace quellora {

namespace {

std::mt19937_64& generator()
{
    // Seeded once, from eight draws, because a single 32-bit draw would allow only 2^32 starting
    // states.
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

// Gives 0 to 15, or -1 for any other character, which makes parse() fail.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t index)
{
    return index == 8 || index == 13 || index == 18 || index == 23;
}

} // namespace

Uuid Uuid::generate()
{
    Bytes bytes{};
    auto& engine = generator();
    // Each draw supplies eight bytes, lowest first, so two draws fill the 16. The step relies on
    // the size being a multiple of 8.
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        auto word = engine();
        for (std::size_t j = 0; j < 8; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word & 0xFFu);
            word >>= 8;
        }
    }
    // The low four bits stay random: 0xAB becomes 0x4B, so the third text group starts with 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0Fu) | 0x40u); // version 4
    // The top two bits become 10: 0xFF turns into 0xBF, and the fourth group starts with 8, 9, A
    // or B.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3Fu) | 0x80u); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    Bytes bytes{};
    // Counts hex digits, not characters: 36 less 4 hyphens leaves 32, so nibble / 2 stays within 0
    // to 15.
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0)
            return std::nullopt;
        auto& byte = bytes[nibble / 2];
        // The first digit of a pair fills the high half, the second the low: "A7" gives 0xA0, then
        // 0xA7.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::toString() const
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        // Hyphens before these bytes land at characters 8, 13, 18 and 23, where parse() expects
        // them.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(hexDigits[m_bytes[i] >> 4]);
        text.push_back(hexDigits[m_bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace quellora
