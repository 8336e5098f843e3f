/*
 * Computes each tone sample by sample from sines, shaped by a fade, decay or swell, and joins
 * segments with counted silence. Frame counts are part of a tone's definition, since the returned
 * array is one loop period. Oscillators run in double precision and are rounded to float before
 * most amplitudes are applied; harsh mixes in double first.
 */
#include "core/sound/ToneSynth.h"

#include <cmath>
#include <numbers>

namespace quellora::ToneSynth {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// A double-precision oscillator value rounded to float before it meets any
// amplitude or envelope: the tones are defined with float products.
float f32(double value)
{
    return static_cast<float>(value);
}
double timeOf(std::size_t i)
{
    return static_cast<double>(i) / sampleRateD;
}
float ratio(std::size_t numerator, float denominator)
{
    return static_cast<float>(numerator) / denominator;
}

void appendSilence(std::vector<float>& out, std::size_t count)
{
    out.insert(out.end(), count, 0.0f);
}

void append(std::vector<float>& out, const std::vector<float>& segment)
{
    out.insert(out.end(), segment.begin(), segment.end());
}

// About 8 ms: 352 / 44100 is 0.00798 s.
constexpr std::size_t beepFade = 352;

std::vector<float> chimeNote(double freq)
{
    // Half a second. The decay has fallen to exp(-3.5), about 3 %, by the last frame, so the note
    // needs no separate fade-out.
    constexpr std::size_t toneFrames = 22050;
    std::vector<float> out(toneFrames);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double t = timeOf(i);
        const float fundamental = f32(std::sin(twoPi * freq * t));
        const float octave = f32(std::sin(twoPi * (2.0 * freq) * t));
        out[i] = (fundamental + 0.4f * octave) * 0.4f * f32(std::exp(-7.0 * t));
    }
    return out;
}

// Odd harmonics 1, 3 and 5 of one voice of the harsh buzz.
double harshVoice(double freq, double t)
{
    return std::sin(twoPi * freq * t) + 0.33 * std::sin(twoPi * (3.0 * freq) * t)
           + 0.2 * std::sin(twoPi * (5.0 * freq) * t);
}

} // namespace

std::vector<float> beep(double freq, double seconds, float amp)
{
    // The fraction is dropped: 0.2 s gives 8820 frames, and classic's total of 37044 is two of
    // those plus 19404 frames of silence.
    const auto n = static_cast<std::size_t>(seconds * sampleRateD);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        float s = f32(std::sin(twoPi * freq * timeOf(i))) * amp;
        // The first frame is multiplied by 0 and the last by 1/352, so the beep meets the
        // surrounding silence without a click. In a beep of at most 352 frames the first branch
        // takes every frame, so there is a fade-in alone.
        if (i < beepFade)
            s *= ratio(i, static_cast<float>(beepFade));
        else if (i > n - beepFade)
            s *= ratio(n - i, static_cast<float>(beepFade));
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
    constexpr std::size_t chirp = 19845;
    std::vector<float> out(chirp);
    for (std::size_t i = 0; i < chirp; ++i) {
        const double t = timeOf(i);
        // The phase is freq * t with freq itself rising, so the pitch heard climbs twice as fast
        // as this line suggests: from 660 Hz to about 1540 Hz after 0.45 s, not to 1100 Hz.
        const double freq = 660.0 + 440.0 * t / 0.45;
        out[i] = f32(std::sin(twoPi * freq * t)) * 0.75f * f32(std::exp(-6.0 * t / 0.45));
    }
    // 15434 and not 15435: the period is one frame short of 0.8 s.
    appendSilence(out, 15434);
    return out;
}

std::vector<float> chimes()
{
    std::vector<float> out;
    // Four notes of 22050 frames and the silence below make 114660 frames, or 2.6 s.
    for (const double freq : {523.25, 659.25, 783.99, 1046.5})
        append(out, chimeNote(freq));
    appendSilence(out, 26460);
    return out;
}

std::vector<float> beacon()
{
    constexpr std::size_t toneFrames = 88200;
    std::vector<float> out(toneFrames);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double t = timeOf(i);
        // One full swell in the 2 s period: 0 at the start, 1 after a second and back to 0. The
        // three partials also complete whole cycles in 2 s, so the loop has no seam and needs no
        // fade.
        const float swell = f32((1.0 - std::cos(twoPi * 0.5 * t)) * 0.5);
        const float tone = f32(std::sin(twoPi * 220.0 * t)) + 0.5f * f32(std::sin(twoPi * 330.0 * t))
                           + 0.25f * f32(std::sin(twoPi * 440.0 * t));
        out[i] = tone * 0.35f * swell;
    }
    return out;
}

std::vector<float> siren()
{
    constexpr std::size_t toneFrames = 52920;
    constexpr std::size_t fade = 400;
    std::vector<float> out(toneFrames);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double t = timeOf(i);
        // The period of 1.2 s holds 1.8 sweeps, so the end does not match the start in pitch or
        // phase; the 400-frame fades below hide that jump when the tone loops.
        const double lfo = std::sin(twoPi * 1.5 * t);
        const double freq = 600.0 + 500.0 * (lfo + 1.0) * 0.5;
        float s = f32(std::sin(twoPi * freq * t)) * 0.7f;
        if (i < fade)
            s *= ratio(i, static_cast<float>(fade));
        else if (i > toneFrames - fade)
            s *= ratio(toneFrames - i, static_cast<float>(fade));
        out[i] = s;
    }
    return out;
}

std::vector<float> pulse()
{
    const auto first = beep(130.0, 0.09, 0.8f);
    const auto second = beep(110.0, 0.12, 0.9f);
    std::vector<float> out;
    // Each knock pair lasts 3969 + 2646 + 5292 + 12348 = 24255 frames, or 0.55 s.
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
    constexpr std::size_t toneFrames = 88200;
    std::vector<float> out(toneFrames);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double t = timeOf(i);
        const double freq = 1500.0 + 450.0 * std::sin(twoPi * 0.8 * t);
        // Swings between 0 and 1 eleven times a second, so the buzz falls fully silent between
        // bursts.
        const double tremolo = 0.5 * std::sin(twoPi * 11.0 * t) + 0.5;
        // Two voices 37 Hz apart beat against each other.
        float s = f32((harshVoice(freq + 37.0, t) + harshVoice(freq, t)) * 0.22 * tremolo);
        // 88000 is toneFrames less the 200-frame fade, so these numbers must change together.
        if (i > 88000)
            s *= ratio(toneFrames - i, 200.0f);
        else if (i <= 199)
            s *= ratio(i, 200.0f);
        out[i] = s;
    }
    return out;
}

std::optional<AudioBuffer> makeBuffer(const std::vector<float>& samples)
{
    return AudioBuffer::fromMono(samples);
}

} // namespace quellora::ToneSynth
