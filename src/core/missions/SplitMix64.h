#pragma once

#include <cstdint>
#include <limits>

namespace quellora {

// The published SplitMix64 generator. It is a plain value: copying it copies
// its position in the sequence, so a seeded puzzle replays exactly. It also
// meets the standard's uniform random bit generator requirements, for the
// standard distributions and std::shuffle.
struct SplitMix64 {
    using result_type = std::uint64_t;

    static constexpr std::uint64_t increment = 0x9E3779B97F4A7C15ull;

    std::uint64_t state = 0;

    constexpr std::uint64_t next()
    {
        state += increment;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A double in [0, 1) made of the output's top 53 bits, converted exactly.
    constexpr double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    constexpr std::uint64_t operator()() { return next(); }
    static constexpr std::uint64_t min() { return 0; }
    static constexpr std::uint64_t max() { return std::numeric_limits<std::uint64_t>::max(); }

    friend constexpr bool operator==(const SplitMix64&, const SplitMix64&) = default;
};

} // namespace quellora
