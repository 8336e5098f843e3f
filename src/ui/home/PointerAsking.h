#pragma once

#include <cstdint>
#include <optional>

namespace quellora::ui {

// Where the pointer's moves stood at one moment: which watch of the screen
// counted them, and how many it had counted.
struct PointerMoveMark {
    std::uint64_t watch = 0;
    std::uint64_t moves = 0;
    bool operator==(const PointerMoveMark&) const = default;
};

// Asking where the pointer is takes a round trip to the X server: it is
// asked again only when moves were told since the last answer, or when moves
// are not watched at all.
class PointerAsking {
public:
    // `now`: the moves seen so far, absent while they are not watched. True
    // when the pointer is to be asked for; the mark is kept as the last ask.
    bool mayHaveMoved(const std::optional<PointerMoveMark>& now)
    {
        const bool moved = !now || !m_asked || *now != *m_asked;
        m_asked = now;
        return moved;
    }
    // The next question asks, whatever the moves say.
    void forget() { m_asked.reset(); }

private:
    std::optional<PointerMoveMark> m_asked;
};

} // namespace quellora::ui
