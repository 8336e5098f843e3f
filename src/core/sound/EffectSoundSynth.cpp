/*
 * Synthesises short mono effects by adding bells, gliding tones and clicks into a buffer of
 * doubles, then scaling the sum to a chosen peak. Each sound picks its buffer length first, places
 * its voices at times in seconds, and calls finish last to get floats. Voices add to what is
 * already there, so they may overlap and their order doesn't matter. Whatever runs past the
 * buffer's end is cut off.
 */
#include "core/sound/EffectSoundSynth.h"

#include "core/sound/AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::EffectSoundSynth {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Notes of the interface's own scale (C major pentatonic around C6).
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, G5 = 783.99, A5 = 880.0;
constexpr double C6 = 1046.5, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98, A6 = 1760.0, B6 = 1975.53;

class Mix {
public:
    // The length is fixed here and truncated to whole samples, so 0.5 s gives 22050; the voices
    // never extend it.
    explicit Mix(double seconds) : m_out(static_cast<std::size_t>(seconds * sampleRateD), 0.0) {}

    // A struck bell: quick attack, exponential decay, a soft octave.
    void bell(double at, double freq, double amp, double decay)
    {
        // A strike time beyond the buffer makes the loop run zero times, so a late bell adds
        // nothing.
        for (std::size_t i = frame(at); i < m_out.size(); ++i) {
            const double t = static_cast<double>(i - frame(at)) / sampleRateD;
            // The attack factor starts at 0 and reaches about 63% after 1/300 s, so the strike
            // begins without a jump. The octave below is multiplied by this envelope as well as
            // its own decay, which makes it fade three times as fast as the fundamental.
            const double env = (1.0 - std::exp(-300.0 * t)) * std::exp(-t / decay);
            m_out[i] +=
                amp * env
                * (std::sin(twoPi * freq * t) + 0.3 * std::sin(twoPi * 2.0 * freq * t) * std::exp(-t / (decay / 2.0)));
        }
    }

    // A gliding tone from `from` to `to` Hz (exponential glide) with a smooth
    // envelope; `buzz` adds odd harmonics, `vibrato` a wobble in Hz.
    void glide(double at, double seconds, double from, double to, double amp, double buzz = 0.0, double vibrato = 0.0)
    {
        // Phase is summed sample by sample rather than computed as frequency times time, because
        // the frequency changes constantly and a direct product would bend the pitch away from the
        // intended glide.
        double phase = 0.0;
        const std::size_t start = frame(at);
        const auto length = static_cast<std::size_t>(seconds * sampleRateD);
        for (std::size_t n = 0; n < length && start + n < m_out.size(); ++n) {
            const double x = static_cast<double>(n) / static_cast<double>(length);
            const double t = static_cast<double>(n) / sampleRateD;
            // Both ends must be above zero, since their ratio is raised to a power; equal ends
            // hold a steady pitch. The vibrato is a fraction of the current frequency, swinging
            // six times a second: 0.02 at 500 Hz moves the pitch by 10 Hz each way.
            const double freq = from * std::pow(to / from, x) * (1.0 + vibrato * std::sin(twoPi * 6.0 * t));
            phase += twoPi * freq / sampleRateD;
            // A quarter sine raises the level over the first sixth of the tone, while the power
            // term brings it down towards zero at the end, so neither edge clicks.
            const double env = std::sin(std::numbers::pi * std::min(1.0, x * 6.0) / 2.0) * std::pow(1.0 - x, 0.7);
            const double wave = std::sin(phase) + buzz * (std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0);
            m_out[start + n] += amp * env * wave;
        }
    }

    void click(double at, double freq, double amp)
    {
        // 1300 samples are about 29 ms, over seven of the 4 ms time constants, so the part left
        // out is inaudible.
        for (std::size_t i = frame(at); i < std::min(m_out.size(), frame(at) + 1300); ++i) {
            const double t = static_cast<double>(i - frame(at)) / sampleRateD;
            m_out[i] += amp * std::exp(-t / 0.004) * std::sin(twoPi * freq * t);
        }
    }

    // Scales the loudest sample to `peak`, so the amplitudes given to the voices matter only
    // relative to one another. A lone voice sounds equally loud whatever its amplitude.
    std::vector<float> finish(double peak = 0.8) const
    {
        double loudest = 0.0;
        for (const double v : m_out)
            loudest = std::max(loudest, std::fabs(v));
        // A silent mix keeps a gain of 1, avoiding a division by zero.
        const double gain = loudest > 0.0 ? peak / loudest : 1.0;
        std::vector<float> out(m_out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A 5 ms fade at the end keeps the last sample from clicking.
            const std::size_t left = out.size() - i;
            // `left` counts down to 1, so the last sample is scaled by 1/220. The fade comes after
            // the gain, so a loudest sample inside it would end up below `peak`.
            const double tail = left < 220 ? static_cast<double>(left) / 220.0 : 1.0;
            out[i] = static_cast<float>(m_out[i] * gain * tail);
        }
        return out;
    }

private:
    static std::size_t frame(double at) { return static_cast<std::size_t>(at * sampleRateD); }
    std::vector<double> m_out;
};

std::vector<float> answerChime(double freq)
{
    Mix mix(0.45);
    mix.bell(0.0, freq, 1.0, 0.14);
    return mix.finish(0.7);
}

std::vector<float> boop(double freq)
{
    // The buffer is 10 ms longer than the glide, which lets the tone finish its own fade. At 440
    // Hz the pitch falls to 308 Hz.
    Mix mix(0.16);
    mix.glide(0.0, 0.15, freq, freq * 0.7, 1.0);
    return mix.finish(0.7);
}

} // namespace

std::vector<float> samples(AppSound sound)
{
    // A new sound needs a case here and an entry in allAppSounds; without a case it comes out as
    // an empty list.
    switch (sound) {
    case AppSound::right1:
        return answerChime(C6);
    case AppSound::right2:
        return answerChime(D6);
    case AppSound::right3:
        return answerChime(E6);
    case AppSound::right4:
        return answerChime(G6);
    case AppSound::right5:
        return answerChime(A6);
    case AppSound::sunrise: {
        Mix mix(1.4);
        const double notes[] = {C5, E5, G5, C6, E6};
        for (int i = 0; i < 5; ++i)
            mix.bell(0.1 * i, notes[i], 0.6, 0.5);
        // Equal start and end frequencies turn the glide into a steady drone beneath the five
        // bells.
        mix.glide(0.0, 1.3, 261.63, 261.63, 0.15);
        return mix.finish();
    }
    case AppSound::up: {
        Mix mix(0.5);
        mix.bell(0.0, G5, 0.8, 0.2);
        mix.bell(0.09, C6, 1.0, 0.3);
        return mix.finish();
    }
    case AppSound::star: {
        Mix mix(0.8);
        mix.bell(0.0, E6, 0.7, 0.25);
        mix.bell(0.06, B6, 0.6, 0.3);
        mix.bell(0.12, E6 * 2.0, 0.4, 0.35);
        return mix.finish(0.7);
    }
    case AppSound::record: {
        Mix mix(1.6);
        mix.bell(0.0, C5, 0.7, 0.3);
        mix.bell(0.12, E5, 0.7, 0.3);
        mix.bell(0.24, G5, 0.7, 0.3);
        for (const double f : {C5, E5, G5, C6})
            mix.bell(0.42, f, 0.5, 0.8);
        return mix.finish();
    }
    case AppSound::snooze: {
        Mix mix(1.0);
        // Each note starts 50 ms before the previous one ends, at 0, 0.3 and 0.6 s, and the last
        // ends exactly with the buffer.
        mix.glide(0.0, 0.35, G5, G5 * 0.97, 0.6);
        mix.glide(0.3, 0.35, E5, E5 * 0.97, 0.6);
        mix.glide(0.6, 0.4, C5, C5 * 0.95, 0.6);
        return mix.finish(0.6);
    }
    case AppSound::wrong: {
        Mix mix(0.42);
        mix.glide(0.0, 0.16, 196.0, 185.0, 1.0, 1.0);
        mix.glide(0.2, 0.2, 185.0, 165.0, 1.0, 1.0);
        return mix.finish(0.6);
    }
    case AppSound::on: {
        Mix mix(0.14);
        mix.glide(0.0, 0.13, 660.0, 990.0, 1.0);
        return mix.finish(0.6);
    }
    case AppSound::off: {
        Mix mix(0.14);
        mix.glide(0.0, 0.13, 990.0, 660.0, 1.0);
        return mix.finish(0.6);
    }
    case AppSound::ask: {
        Mix mix(0.6);
        mix.bell(0.0, E5, 0.8, 0.2);
        mix.bell(0.16, A5, 1.0, 0.3);
        return mix.finish();
    }
    case AppSound::welcome: {
        Mix mix(1.8);
        for (const double f : {261.63, 329.63, 392.0})
            mix.glide(0.0, 1.7, f, f, 0.25);
        mix.bell(0.25, G5, 0.5, 0.5);
        mix.bell(0.5, C6, 0.6, 0.7);
        return mix.finish();
    }
    case AppSound::wilt: {
        Mix mix(0.7);
        mix.glide(0.0, 0.65, 500.0, 300.0, 1.0, 0.3, 0.01);
        return mix.finish(0.6);
    }
    case AppSound::revive: {
        Mix mix(0.9);
        mix.glide(0.0, 0.5, 300.0, 700.0, 0.8, 0.2);
        mix.bell(0.45, C6, 0.8, 0.3);
        return mix.finish();
    }
    case AppSound::boop1:
        return boop(440.0);
    case AppSound::boop2:
        return boop(523.25);
    case AppSound::boop3:
        return boop(622.25);
    case AppSound::tick: {
        Mix mix(0.03);
        mix.click(0.0, 2200.0, 1.0);
        return mix.finish(0.5);
    }
    // The companion's voice: a buzzy little voice with a pitch contour.
    case AppSound::happy: {
        Mix mix(0.45);
        mix.glide(0.0, 0.2, 420.0, 560.0, 1.0, 0.6, 0.02);
        mix.glide(0.2, 0.22, 520.0, 700.0, 1.0, 0.6, 0.02);
        return mix.finish(0.7);
    }
    case AppSound::giggle: {
        Mix mix(0.5);
        // Each burst starts 110 ms after the last and lasts 90 ms, leaving 20 ms gaps. The fourth
        // starts at 0.33 s and falls from 550 to 470 Hz.
        for (int i = 0; i < 4; ++i)
            mix.glide(0.11 * i, 0.09, 640.0 - 30.0 * i, 560.0 - 30.0 * i, 1.0, 0.5);
        return mix.finish(0.7);
    }
    case AppSound::yawn: {
        Mix mix(1.0);
        mix.glide(0.0, 0.45, 300.0, 440.0, 1.0, 0.5, 0.01);
        mix.glide(0.4, 0.55, 430.0, 240.0, 1.0, 0.5, 0.01);
        return mix.finish(0.6);
    }
    case AppSound::grumpy: {
        Mix mix(0.55);
        mix.glide(0.0, 0.25, 210.0, 180.0, 1.0, 1.0, 0.03);
        mix.glide(0.25, 0.28, 190.0, 150.0, 1.0, 1.0, 0.03);
        return mix.finish(0.6);
    }
    case AppSound::sad: {
        Mix mix(0.9);
        mix.glide(0.0, 0.85, 440.0, 290.0, 1.0, 0.4, 0.015);
        return mix.finish(0.6);
    }
    }
    return {};
}

} // namespace quellora::EffectSoundSynth
