#include "app/selftest/RuleCheckSteps.h"

#include "core/model/AlarmSound.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneSynth.h"

namespace quellora::app::selftest {

namespace {

bool rendersSound(const std::vector<float>& samples)
{
    return holds([&] {
        const auto buffer = ToneSynth::makeBuffer(samples);
        return buffer && buffer->frames() > 0;
    });
}

} // namespace

void toneChecks(const Check& check)
{
    check("synth tone buffer is non-empty", rendersSound(ToneSynth::radar()));
    for (const SynthTone tone : allSynthTones)
        check("tone '" + std::string(displayName(tone)) + "' renders", rendersSound(ToneSynth::samples(tone)));
}

} // namespace quellora::app::selftest
