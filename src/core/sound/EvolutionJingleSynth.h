#pragma once

#include "core/sound/AudioBuffer.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quellora::EvolutionJingleSynth {

// 11.5 s at 44.1 kHz.
inline constexpr std::size_t kFrames = 507150;

// The mono jingle that accompanies the companion's evolution, normalised so
// that its loudest sample is 0.85 in magnitude. Computed afresh on each call.
std::vector<float> samples();

// The jingle in both channels.
std::optional<AudioBuffer> buffer();

// Where the bell-like plinks start, one per swap time that is not too close
// to the previous sounded one. Exposed so the tune can be checked.
struct Plink {
    std::size_t swapIndex;
    double frequency;
    double amplitude;
    std::size_t startFrame;
};
std::vector<Plink> plinks(const std::vector<double>& swapTimes);

} // namespace quellora::EvolutionJingleSynth
