#pragma once

#include "core/sound/AudioBuffer.h"
#include "core/util/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quellora::EvolutionJingleSynth {

// 11.5 s at 44.1 kHz.
inline constexpr std::size_t jingleFrames = 507150;

// The mono jingle that accompanies the companion's evolution, normalised so
// that its loudest sample is 0.85 in magnitude. Computed afresh on each call.
std::vector<float> samples();

// The jingle in both channels.
std::optional<AudioBuffer> buffer();

// Writes the jingle as a 32-bit float stereo WAVE file.
Status writeWav(const std::string& path);

// How a play request for a moment lines up with the jingle: wait `delay`
// when the moment is ahead, else start at once that far into the jingle
// (from the start when that lies beyond its end).
struct Placement {
    double delaySeconds;
    std::size_t firstFrame;
};
Placement place(double secondsUntilStart, std::size_t frames = jingleFrames);

// Where the bell-like plinks start, one per swap time that is not too close
// to the previous sounded one. Exposed so the tune can be checked.
struct Plink {
    std::size_t swapIndex;
    double frequency;
    double amplitude;
    std::size_t startFrame;
};
std::vector<Plink> plinks(const std::vector<double>& swapTimes);

// One struck bell of the jingle, `length` samples from its strike. Exposed so
// that its stepwise synthesis can be checked against the bell's formula.
std::vector<double> bell(double freq, double amp, double decay, std::size_t length);

} // namespace quellora::EvolutionJingleSynth
