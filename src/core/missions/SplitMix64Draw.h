#pragma once

#include "core/missions/MathMission.h"
#include "core/missions/SplitMix64.h"
#include "core/missions/TypingMission.h"

#include <cstdint>

namespace quellora {

// The missions' draws from one seeded generator: the same seed gives the same
// problems and phrases. Ranges are drawn without the bias a plain remainder
// would give the low values.
class SplitMix64Draw final : public MathDraw, public TypingDraw {
public:
    explicit SplitMix64Draw(std::uint64_t seed) : m_generator{seed} {}

    int number(int low, int high) override;
    bool coin() override;
    std::size_t index(std::size_t count) override;

private:
    // A value below `bound` (at least 1).
    std::uint64_t below(std::uint64_t bound);

    SplitMix64 m_generator;
};

} // namespace quellora
