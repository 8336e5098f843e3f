#include "core/sound/ToneSynth.h"

#include <cmath>
#include <numbers>

namespace quellora::ToneSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A double-precision oscillator value rounded to float before it meets any
// amplitude or envelope: the tones are defined with float products.
float f32(double value) { return static_cast<float>(value); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kSampleRateD; }
float ratio(std::size_t numerator, float denominator) { return static_cast<float>(numerator) / denominator; }

void appendSilence(std::vector<float>& out, std::size_t count) { out.insert(out.end(), count, 0.0f); }

void append(std::vector<float>& out, const std::vector<float>& segment)
{
    out.insert(out.end(), segment.begin(), segment.end());
}

constexpr std::size_t kBeepFade = 352;

std::vector<float> chimeNote(double freq)
{
    constexpr std::size_t kFrames = 22050;
    std::vector<float> out(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        const double t = timeOf(i);
        const float fundamental = f32(std::sin(kTwoPi * freq * t));
        const float octave = f32(std::sin(kTwoPi * (2.0 * freq) * t));
        out[i] = (fundamental + 0.4f * octave) * 0.4f * f32(std::exp(-7.0 * t));
    }
    return out;
}

// Odd harmonics 1, 3 and 5 of one voice of the harsh buzz.
double harshVoice(double freq, double t)
{
    return std::sin(kTwoPi * freq * t) + 0.33 * std::sin(kTwoPi * (3.0 * freq) * t)
        + 0.2 * std::sin(kTwoPi * (5.0 * freq) * t);
}

} // namespace

std::vector<float> beep(double freq, double seconds, float amp)
{
    const auto n = static_cast<std::size_t>(seconds * kSampleRateD);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        float s = f32(std::sin(kTwoPi * freq * timeOf(i))) * amp;
        if (i < kBeepFade)
            s *= ratio(i, static_cast<float>(kBeepFade));
        else if (i > n - kBeepFade)
            s *= ratio(n - i, static_cast<float>(kBeepFade));
        out[i] = s;
    }
    return out;
}

std::vector<float> classic()
{
    std::vector<float> out;
    append(out, beep(880.0, 0.2, 0.7f));
    appendSilence(out, 5292);
    append(out, beep(988.0, 0.2, 0.7f));
    appendSilence(out, 14112);
    return out;
}

std::vector<float> radar()
{
    constexpr std::size_t kChirp = 19845;
    std::vector<float> out(kChirp);
    for (std::size_t i = 0; i < kChirp; ++i) {
        const double t = timeOf(i);
        const double freq = 660.0 + 440.0 * t / 0.45;
        out[i] = f32(std::sin(kTwoPi * freq * t)) * 0.75f * f32(std::exp(-6.0 * t / 0.45));
    }
    // 15434 and not 15435: the period is one frame short of 0.8 s.
    appendSilence(out, 15434);
    return out;
}

std::vector<float> chimes()
{
    std::vector<float> out;
    for (const double freq : {523.25, 659.25, 783.99, 1046.5})
        append(out, chimeNote(freq));
    appendSilence(out, 26460);
    return out;
}

std::vector<float> beacon()
{
    constexpr std::size_t kFrames = 88200;
    std::vector<float> out(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        const double t = timeOf(i);
        const float swell = f32((1.0 - std::cos(kTwoPi * 0.5 * t)) * 0.5);
        const float tone = f32(std::sin(kTwoPi * 220.0 * t)) + 0.5f * f32(std::sin(kTwoPi * 330.0 * t))
            + 0.25f * f32(std::sin(kTwoPi * 440.0 * t));
        out[i] = tone * 0.35f * swell;
    }
    return out;
}

std::vector<float> siren()
{
    constexpr std::size_t kFrames = 52920;
    constexpr std::size_t kFade = 400;
    std::vector<float> out(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        const double t = timeOf(i);
        const double lfo = std::sin(kTwoPi * 1.5 * t);
        const double freq = 600.0 + 500.0 * (lfo + 1.0) * 0.5;
        float s = f32(std::sin(kTwoPi * freq * t)) * 0.7f;
        if (i < kFade)
            s *= ratio(i, static_cast<float>(kFade));
        else if (i > kFrames - kFade)
            s *= ratio(kFrames - i, static_cast<float>(kFade));
        out[i] = s;
    }
    return out;
}

std::vector<float> pulse()
{
    const auto first = beep(130.0, 0.09, 0.8f);
    const auto second = beep(110.0, 0.12, 0.9f);
    std::vector<float> out;
    for (int knock = 0; knock < 3; ++knock) {
        append(out, first);
        appendSilence(out, 2646);
        append(out, second);
        appendSilence(out, 12348);
    }
    return out;
}

std::vector<float> harsh()
{
    constexpr std::size_t kFrames = 88200;
    std::vector<float> out(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        const double t = timeOf(i);
        const double freq = 1500.0 + 450.0 * std::sin(kTwoPi * 0.8 * t);
        const double tremolo = 0.5 * std::sin(kTwoPi * 11.0 * t) + 0.5;
        // Two voices 37 Hz apart beat against each other.
        float s = f32((harshVoice(freq + 37.0, t) + harshVoice(freq, t)) * 0.22 * tremolo);
        if (i > 88000)
            s *= ratio(kFrames - i, 200.0f);
        else if (i <= 199)
            s *= ratio(i, 200.0f);
        out[i] = s;
    }
    return out;
}

std::optional<AudioBuffer> makeBuffer(const std::vector<float>& samples) { return AudioBuffer::fromMono(samples); }

} // namespace quellora::ToneSynth
