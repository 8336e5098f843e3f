#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// A 128-bit identifier. New ones are random (version 4); the text form is the
// 36-character hyphenated hexadecimal one, written in upper case.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero); records that need an identity use generate().
    Uuid() = default;
    explicit Uuid(const Bytes& bytes) : m_bytes(bytes) {}

    static Uuid generate();
    // Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either letter case.
    static std::optional<Uuid> parse(std::string_view text);

    std::string toString() const;
    const Bytes& bytes() const { return m_bytes; }
    bool isNil() const { return *this == Uuid(); }

    auto operator<=>(const Uuid&) const = default;

private:
    Bytes m_bytes{};
};

} // namespace quellora

template <>
struct std::hash<quellora::Uuid> {
    // The library's hash of the 16 bytes at once: the scheduler looks its
    // alarms up by identifier many times a pass, and a byte-by-byte hash was a
    // chain of sixteen multiplications each time.
    std::size_t operator()(const quellora::Uuid& id) const noexcept
    {
        const auto& bytes = id.bytes();
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};
