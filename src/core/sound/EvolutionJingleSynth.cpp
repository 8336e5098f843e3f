#include "core/sound/EvolutionJingleSynth.h"

#include "core/companion/EvolutionTimeline.h"
#include "core/sound/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quellora::EvolutionJingleSynth {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

double timeOf(std::size_t k)
{
    return static_cast<double>(k) / sampleRateD;
}
// The first frame at or after a moment, as the layers' bounds are counted.
std::size_t frameAt(double seconds)
{
    return static_cast<std::size_t>(seconds * sampleRateD);
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}
double smooth(double x)
{
    const double y = clamp01(x);
    return y * y * (3.0 - 2.0 * y);
}

// One sine partial stepped sample by sample: a rotation and a decay factor
// per step instead of a sine and an exponential, the bulk of the jingle's
// cost. Over the longest bell the steps stray from the direct formula by less
// than 1e-9.
class DecayingSine {
public:
    DecayingSine(double freq, double timeConstant)
        : m_stepCos(std::cos(twoPi * freq / sampleRateD))
        , m_stepSin(std::sin(twoPi * freq / sampleRateD))
        , m_stepDecay(std::exp(-1.0 / (timeConstant * sampleRateD)))
    {
    }
    // sin(2π·freq·t)·exp(−t/timeConstant) at the current sample, then one step on.
    double next()
    {
        const double value = m_sin * m_decay;
        const double sin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = sin;
        m_decay *= m_stepDecay;
        return value;
    }

private:
    double m_stepCos;
    double m_stepSin;
    double m_stepDecay;
    double m_sin = 0.0;
    double m_cos = 1.0;
    double m_decay = 1.0;
};

} // namespace

// A struck bell: fast attack, decaying fundamental, an octave fading twice as
// fast and a slightly sharp twelfth fading faster still.
std::vector<double> bell(double freq, double amp, double decay, std::size_t length)
{
    std::vector<double> out(length);
    DecayingSine fundamental(freq, decay);
    DecayingSine octave(2.0 * freq, 1.0 / (1.0 / decay + 2.0 / decay));
    DecayingSine twelfth(3.01 * freq, 1.0 / (1.0 / decay + 1.0 / (0.3 * decay)));
    const double attackStep = std::exp(-220.0 / sampleRateD);
    double attack = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        // The envelope's decay rides in each partial's own.
        const double partials = fundamental.next() + 0.42 * octave.next() + 0.16 * twelfth.next();
        out[i] = (1.0 - attack) * amp * partials;
        attack *= attackStep;
    }
    return out;
}

namespace {

void addBell(std::vector<double>& out, double freq, double amp, double decay, std::size_t start, std::size_t length)
{
    if (start >= out.size())
        return;
    const std::vector<double> struck = bell(freq, amp, decay, std::min(length, out.size() - start));
    for (std::size_t i = 0; i < struck.size(); ++i)
        out[start + i] += struck[i];
}

void addPad(std::vector<double>& out)
{
    const std::size_t end = frameAt(8.15);
    for (std::size_t k = 0; k < end; ++k) {
        const double t = timeOf(k);
        const double tone =
            std::sin(twoPi * 110.0 * t) + 0.7 * std::sin(twoPi * 164.81 * t) + 0.4 * std::sin(twoPi * 220.0 * t);
        const double tremolo = 0.85 + 0.15 * std::sin(twoPi * 0.5 * t);
        const double fadeIn = 0.05 * smooth((t - 0.2) / 2.3);
        const double swell = 1.0 + 0.7 * clamp01((t - 3.0) / 4.6);
        const double fadeOut = 1.0 - smooth((t - 7.5) / (7.9 - 7.5));
        out[k] += fadeOut * swell * fadeIn * tone * tremolo;
    }
}

void addSweep(std::vector<double>& out)
{
    // The pitch glides three octaves up from 220 Hz; the phase is the running
    // sum of the momentary frequency, so the glide has no jumps.
    double phase = 0.0;
    for (std::size_t k = frameAt(3.0), end = frameAt(7.8); k < end; ++k) {
        const double t = timeOf(k);
        const double rise = clamp01((t - 3.0) / 4.7);
        const double fade = clamp01((t - 7.6) / (7.8 - 7.6));
        phase += twoPi * 220.0 * std::pow(2.0, 3.0 * rise) / sampleRateD;
        const double wave = std::sin(phase) + 0.5 * std::sin(1.5 * phase) + 0.3 * std::sin(2.0 * phase);
        out[k] += wave * (1.0 - smooth(fade)) * 0.035 * std::pow(rise, 1.5);
    }
}

void addNoiseBurst(std::vector<double>& out)
{
    std::uint32_t state = 2654435769u;
    for (std::size_t k = frameAt(7.62), end = frameAt(9.2); k < end; ++k) {
        const double t = timeOf(k);
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / 16777216.0 * 2.0 - 1.0;
        const double env = t < 7.68 ? 1.0 : std::exp(-(t - 7.68) / 0.32);
        out[k] += smooth((t - 7.62) / (7.7 - 7.62)) * noise * 0.17 * env;
    }
}

void addClosingChord(std::vector<double>& out)
{
    for (std::size_t k = frameAt(8.5); k < out.size(); ++k) {
        const double t = timeOf(k);
        const double tone = std::sin(twoPi * 261.63 * t) + std::sin(twoPi * 329.63 * t) + std::sin(twoPi * 392.0 * t)
                            + 0.7 * std::sin(twoPi * 523.25 * t);
        out[k] += (1.0 - smooth((t - 10.2) / 1.25)) * 0.034 * smooth((t - 8.5) / (9.2 - 8.5)) * tone;
    }
}

} // namespace

std::vector<Plink> plinks(const std::vector<double>& swapTimes)
{
    // A major pentatonic climb from C5, capped two octaves up.
    static constexpr int scaleSteps[] = {0, 2, 4, 7, 9};
    std::vector<Plink> result;
    double lastSounded = -1.0;
    for (std::size_t i = 0; i < swapTimes.size(); ++i) {
        const double moment = swapTimes[i];
        const double gap = moment - lastSounded;
        if (gap < 0.085)
            continue;
        const int semitone = std::min(24, 12 * static_cast<int>(i / 5) + scaleSteps[i % 5]);
        const double freq = 523.25 * std::pow(2.0, static_cast<double>(semitone) / 12.0);
        // Notes after a long pause are full, notes in a fast run softer.
        const double amp = 0.1 * std::min(1.0, 4.0 * gap + 0.35);
        result.push_back({i, freq, amp, static_cast<std::size_t>(std::floor(moment * sampleRateD))});
        lastSounded = moment;
    }
    return result;
}

std::vector<float> samples()
{
    std::vector<double> mix(jingleFrames, 0.0);
    addPad(mix);
    addSweep(mix);
    for (const auto& plink : plinks(EvolutionTimeline::swapTimes()))
        addBell(mix, plink.frequency, plink.amplitude, 0.35, plink.startFrame, 108044);
    const std::size_t chordStart = frameAt(7.72);
    for (const double freq : {1046.5, 1318.5, 1568.0})
        addBell(mix, freq, 0.11, 0.9, chordStart, jingleFrames - chordStart);
    addNoiseBurst(mix);
    const double arpeggio[] = {523.25, 659.25, 783.99, 1046.5};
    for (std::size_t j = 0; j < 4; ++j) {
        const auto start = static_cast<std::size_t>(std::floor((8.05 + 0.15 * static_cast<double>(j)) * sampleRateD));
        addBell(mix, arpeggio[j], 0.13, 0.9, start, 277830);
    }
    addClosingChord(mix);

    double peak = 0.0;
    for (const double value : mix)
        peak = std::max(peak, std::fabs(value));
    const double gain = peak > 0.0 ? 0.85 / peak : 1.0;
    std::vector<float> out(jingleFrames);
    for (std::size_t k = 0; k < jingleFrames; ++k)
        out[k] = static_cast<float>(mix[k] * gain);
    return out;
}

std::optional<AudioBuffer> buffer()
{
    return AudioBuffer::fromMono(samples());
}

Status writeWav(const std::string& path)
{
    const auto jingle = buffer();
    if (!jingle)
        return Status::success(); // nothing to write is not a failure
    return WavFile::write(*jingle, path);
}

Placement place(double secondsUntilStart, std::size_t frames)
{
    const double delay = std::max(secondsUntilStart, 0.0);
    const double skip = std::max(-secondsUntilStart, 0.0);
    const double first = std::trunc(skip * sampleRateD);
    return {delay, first >= 1.0 && first < static_cast<double>(frames) ? static_cast<std::size_t>(first) : 0};
}

} // namespace quellora::EvolutionJingleSynth
