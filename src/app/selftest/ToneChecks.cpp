/*
 * Synthesizes tones and tests the buffers made from them, first for holding any frames and then,
 * for each example that has a tone, for its exact length.
 */
#include "app/selftest/RuleCheckSteps.h"

#include "core/model/AlarmSound.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneExamples.h"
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

// The alarm's tone renders whole: as long as its example says.
bool rendersWhole(const toneExamples::ToneExample& example)
{
    // Synthesis happens inside the guarded lambda, so an exception while making the samples fails
    // this tone's check and the loop goes on.
    return holds([&] {
        const auto buffer = ToneSynth::makeBuffer(ToneSynth::samples(*example.tone));
        return buffer && buffer->frames() == example.frames;
    });
}

} // namespace

void toneChecks(const Check& check)
{
    check("synth tone buffer is non-empty", rendersSound(ToneSynth::radar()));
    for (const auto& example : toneExamples::tones)
        if (example.tone)
            check("tone '" + std::string(displayName(*example.tone)) + "' renders", rendersWhole(example));
}

} // namespace quellora::app::selftest
