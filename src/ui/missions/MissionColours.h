#pragma once

#include "ui/design/Dov.h"

namespace quellora::ui {

// The platform's red on the always-dark wake-up screens: a wrong pick, a
// wrongly tapped tile.
inline constexpr QColor systemRed = colorFromHex(0xFF453A);

} // namespace quellora::ui
