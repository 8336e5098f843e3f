#pragma once

#include "core/ports/PointerMoves.h"

#include <memory>

namespace quellora::testing {

// Pointer moves that tests report with move(); like the display, it counts
// them only while a watch is held.
class FakePointerMoves final : public PointerMoves {
public:
    std::optional<Connection> watch() override
    {
        if (!available)
            return std::nullopt;
        ++*m_watches;
        return Connection([watches = std::weak_ptr<int>(m_watches)] {
            if (auto held = watches.lock())
                --*held;
        });
    }
    std::uint64_t seen() const override { return m_seen; }

    void move()
    {
        if (*m_watches > 0)
            ++m_seen;
    }
    bool watched() const { return *m_watches > 0; }

    bool available = true;

private:
    std::shared_ptr<int> m_watches = std::make_shared<int>(0);
    std::uint64_t m_seen = 0;
};

} // namespace quellora::testing
