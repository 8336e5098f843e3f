#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

using ByteArray = std::vector<std::uint8_t>;

// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks).
std::string base64Encode(const ByteArray& bytes);
// Absent for text that is not padded standard Base64.
std::optional<ByteArray> base64Decode(std::string_view text);

} // namespace quellora
