#pragma once

#include "core/model/AlarmSound.h"
#include "core/sound/ToneSynth.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// Named examples of the built-in tones: each one's length in frames at
// 44.1 kHz, trailing silence included. The built-in self-test and the unit
// tests both walk them, so the two can never come to disagree on what a tone
// renders to.
namespace quellora::toneExamples {

struct ToneExample {
    const char* name;
    // The alarm tone it is; none for the extra-loud layer, which no alarm
    // picks by itself.
    std::optional<SynthTone> tone;
    std::vector<float> (*make)();
    std::size_t frames;
};

// The alarm tones in the order an alarm offers them, then the loud layer.
inline const std::array<ToneExample, 7> tones{{
    {"classic", SynthTone::classic, ToneSynth::classic, 37044},
    {"radar", SynthTone::radar, ToneSynth::radar, 35279},
    {"chimes", SynthTone::chimes, ToneSynth::chimes, 114660},
    {"beacon", SynthTone::beacon, ToneSynth::beacon, 88200},
    {"siren", SynthTone::siren, ToneSynth::siren, 52920},
    {"pulse", SynthTone::pulse, ToneSynth::pulse, 72765},
    {"harsh", std::nullopt, ToneSynth::harsh, 88200},
}};

} // namespace quellora::toneExamples
