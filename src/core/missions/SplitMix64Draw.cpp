/*
 * Shapes the generator's raw 64-bit outputs into bounded draws: number(), coin() and index() all
 * go through below(), which may take several outputs for one draw.
 */
#include "core/missions/SplitMix64Draw.h"

#include <limits>
#include <utility>

namespace quellora {

std::uint64_t SplitMix64Draw::below(std::uint64_t bound)
{
    if (bound <= 1)
        return 0;
    // Outputs in the incomplete last stretch of `bound` values are drawn again.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t value = m_generator.next();
    while (value >= limit)
        value = m_generator.next();
    return value % bound;
}

int SplitMix64Draw::number(int low, int high)
{
    if (high < low)
        std::swap(low, high);
    // Widened before subtracting, because high - low can overflow an int. For 3 to 7 the span is
    // 5, so below() gives 0 to 4.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(below(span)));
}

bool SplitMix64Draw::coin()
{
    return below(2) == 1;
}

std::size_t SplitMix64Draw::index(std::size_t count)
{
    return static_cast<std::size_t>(below(count));
}

} // namespace quellora
