#pragma once

#include "core/util/Signal.h"

#include <cstdint>
#include <optional>

namespace quellora {

// Tells that the pointer moved, anywhere on the display, without asking the
// display where it is: whoever needs the position asks for it only after a
// move, and a resting pointer costs nothing.
class PointerMoves {
public:
    virtual ~PointerMoves() = default;

    // Moves are counted while at least one watch is held; with none held the
    // display sends nothing. Absent when moves cannot be watched here: the
    // caller then asks for the position each time, as without this service.
    virtual std::optional<Connection> watch() = 0;
    // How many moves have been seen so far. A caller keeps the number it last
    // read and compares; moves made while nothing watched are not counted.
    virtual std::uint64_t seen() const = 0;
};

} // namespace quellora
