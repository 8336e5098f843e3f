#pragma once

#include <cstdint>

namespace quellora {

// The mood of the companion's glyph in the tray.
enum class MenuBarMood : std::uint8_t { awake, asleep, wilted };

} // namespace quellora
