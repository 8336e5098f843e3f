#pragma once

#include "core/sound/AudioBuffer.h"

#include <optional>
#include <vector>

namespace quellora::ToneSynth {

// Each tone is one loop period of mono samples at 44.1 kHz, trailing silence
// included, so that looping the array repeats the pattern seamlessly.

// One beep with an 8 ms linear fade at each end: the building block of
// classic and pulse.
std::vector<float> beep(double freq, double seconds, float amp);

std::vector<float> classic();
std::vector<float> radar();
std::vector<float> chimes();
std::vector<float> beacon();
std::vector<float> siren();
std::vector<float> pulse();
// The extra-loud layer laid over any alarm sound.
std::vector<float> harsh();

// The samples as a two-channel buffer, or nothing when there are none.
std::optional<AudioBuffer> makeBuffer(const std::vector<float>& samples);

} // namespace quellora::ToneSynth
