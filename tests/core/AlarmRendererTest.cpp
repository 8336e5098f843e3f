/*
 * Checks the samples an alarm sends out: the renderer loops its sound, can lay a second one over
 * it, applies the volume and keeps the result under the limiter's ceiling. The limiter delays the
 * signal so that it can lower the gain before a peak comes out, and expected samples are therefore
 * shifted by that latency. Signals are interleaved stereo, with frame i at 2i and 2i + 1. The last
 * test works out the limiter's rule the slow way and compares it frame by frame.
 */
#include "core/sound/AlarmRenderer.h"
#include "core/sound/PeakLimiter.h"
#include "core/sound/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace quellora;

namespace {

std::shared_ptr<const AudioBuffer> shared(const std::vector<float>& samples)
{
    return std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(samples));
}

// Asks for the sound in blocks, with a shorter last one: 1000 frames come as 441, 441 and 118. The
// renderer has to carry its position from one call to the next for the result to be continuous.
std::vector<float> render(AlarmRenderer& renderer, std::size_t frames, std::size_t block = 441)
{
    std::vector<float> out(2 * frames);
    for (std::size_t done = 0; done < frames; done += block)
        renderer.render(out.data() + 2 * done, std::min(block, frames - done));
    return out;
}

float peakOf(const std::vector<float>& interleaved)
{
    float peak = 0.0f;
    for (const float s : interleaved)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

TEST(PeakLimiter, NeverExceedsTheCeilingEvenWithTwelveDecibelsOfPreGain)
{
    for (const float preGainDb : {0.0f, 12.0f, 24.0f}) {
        PeakLimiter limiter({preGainDb, 0.002, 0.05});
        // A square-ish loud signal with sudden full-scale spikes.
        std::vector<float> signal(2 * 44100);
        for (std::size_t i = 0; i < 44100; ++i) {
            // A full-scale jump every 5000 frames gives the limiter sudden peaks on top of a
            // steady loud sine.
            const float v = (i % 5000 == 0) ? 1.0f : 0.9f * static_cast<float>(std::sin(i * 0.05));
            signal[2 * i] = v;
            // The right channel is the left one inverted, so peaks have to be caught in both
            // directions.
            signal[2 * i + 1] = -v;
        }
        limiter.process(signal.data(), 44100);
        EXPECT_LE(peakOf(signal), PeakLimiter::ceiling) << preGainDb;
        // The lower bound keeps a limiter that simply silences everything from passing.
        EXPECT_GT(peakOf(signal), 0.5f) << preGainDb;
    }
}

TEST(PeakLimiter, QuietSignalPassesUnchangedAfterTheLookahead)
{
    PeakLimiter limiter({0.0f, 0.002, 0.05});
    // A lookahead of 0.002 s at 44100 frames per second is 88.2 frames, cut to 88.
    ASSERT_EQ(limiter.latencyFrames(), 88u);
    std::vector<float> signal(2 * 1000);
    for (std::size_t i = 0; i < 1000; ++i)
        signal[2 * i] = signal[2 * i + 1] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i) * 0.01));
    // process works in place, so the input must be copied before the call.
    const auto input = signal;
    limiter.process(signal.data(), 1000);
    // Nothing has come through the delay yet, so the first 88 frames are silence.
    for (std::size_t i = 0; i < 88; ++i)
        EXPECT_EQ(signal[2 * i], 0.0f);
    for (std::size_t i = 88; i < 1000; ++i)
        EXPECT_FLOAT_EQ(signal[2 * i], input[2 * (i - 88)]);
}

TEST(PeakLimiter, GainRecoversWithTheDecayAfterALoudBurst)
{
    PeakLimiter limiter({0.0f, 0.002, 0.05});
    const std::size_t frames = 44100;
    std::vector<float> signal(2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[2 * i] = signal[2 * i + 1] = i < 4410 ? 1.96f : 0.49f;
    // The burst of 1.96 lasts 4410 frames, or 0.1 s, and needs a gain of 0.5 to come out at 0.98.
    // The 0.49 that follows needs no reduction, so any gain below 1 there is what the burst left
    // behind.
    limiter.process(signal.data(), frames);
    // During the burst the gain settles at half; 50 ms after it the gain has
    // recovered about 63% of the way back (0.5 -> ~0.82); much later, fully.
    EXPECT_NEAR(signal[2 * 3000], 0.98f, 1e-4f);
    // 4410 frames of burst, 88 of delay and 2205 of decay, which is 0.05 s. Dividing by the input
    // level leaves the gain alone.
    const float afterOneDecay = signal[2 * (4410 + 88 + 2205)] / 0.49f;
    EXPECT_NEAR(afterOneDecay, 1.0f - 0.5f * std::exp(-1.0f), 0.03f);
    EXPECT_NEAR(signal[2 * (frames - 1)], 0.49f, 1e-4f);
}

TEST(AlarmRenderer, LoopsTheSoundSeamlesslyAndScalesByTheVolume)
{
    const auto classic = ToneSynth::classic();
    AlarmRenderer renderer(shared(classic), nullptr, false, 1.5f);
    EXPECT_EQ(renderer.volume(), 1.0f);
    EXPECT_FALSE(renderer.layered());
    EXPECT_FLOAT_EQ(renderer.preGain(), 1.0f);
    const std::size_t latency = renderer.latencyFrames();
    // Two full passes plus the latency, so that the second pass is complete in the output as well.
    const auto out = render(renderer, 2 * classic.size() + latency);
    for (const std::size_t i : {std::size_t{100}, std::size_t{5000}, std::size_t{20000}}) {
        EXPECT_FLOAT_EQ(out[2 * (i + latency)], classic[i]);
        EXPECT_FLOAT_EQ(out[2 * (i + latency + classic.size())], classic[i]);
        EXPECT_FLOAT_EQ(out[2 * (i + latency) + 1], classic[i]);
    }

    renderer.setVolume(-0.2f);
    EXPECT_EQ(renderer.volume(), 0.0f);
    renderer.setVolume(0.25f);
    const auto quiet = render(renderer, classic.size());
    // The classic tone peaks at 0.7, so a quarter of the volume should give 0.175.
    EXPECT_NEAR(peakOf(quiet), 0.25f * 0.7f, 1e-3f);
}

TEST(AlarmRenderer, ExtraLoudLayersTheHarshBuzzAndLimitsTheSum)
{
    AlarmRenderer renderer(shared(ToneSynth::radar()), shared(ToneSynth::harsh()), true, 1.0f);
    EXPECT_TRUE(renderer.layered());
    EXPECT_NEAR(renderer.preGain(), std::pow(10.0f, 12.0f / 20.0f), 1e-5f);
    const auto out = render(renderer, 3 * 44100, 1024);
    EXPECT_LE(peakOf(out), PeakLimiter::ceiling);
    // Being above 0.9 as well as under the ceiling shows that the boosted sum really is pushed up
    // against the limit.
    EXPECT_GT(peakOf(out), 0.9f);
}

TEST(PeakLimiter, MatchesAPlainReckoningOfTheSameRuleOnRisingFallingAndSpikyPeaks)
{
    // The limiter's running minimum and sum, checked against recomputing each
    // window from scratch. A steadily falling peak keeps every frame of the
    // window a candidate for its minimum at once.
    const std::size_t frames = 6000;
    std::vector<float> input(frames);
    // The peaks fall from 4.0 to 1.0 over the first 2000 frames, rise from about 1.17 to 1.83 over
    // the next 2000, then stay at 0.6 with a spike of 3.0 at every multiple of 97.
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(frames);
        input[i] = i < 2000 ? 4.0f - 3.0f * x * 3.0f : (i < 4000 ? 0.5f + 2.0f * x : (i % 97 == 0 ? 3.0f : 0.6f));
    }
    const std::size_t lookahead = 88;
    const float release = static_cast<float>(std::exp(-1.0 / (0.05 * 44100.0)));
    // The gain one frame needs on its own: 1 at or below the ceiling and before the signal starts,
    // otherwise the ceiling divided by the peak. The input is positive throughout, so no absolute
    // value is taken.
    const auto requiredAt = [&](std::ptrdiff_t k) {
        return k < 0 || input[static_cast<std::size_t>(k)] <= PeakLimiter::ceiling
                   ? 1.0f
                   : PeakLimiter::ceiling / input[static_cast<std::size_t>(k)];
    };
    std::vector<float> minima(frames);
    float gain = 1.0f;
    std::vector<float> expected(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        float windowMin = 1.0f;
        for (std::size_t back = 0; back <= lookahead; ++back)
            windowMin =
                std::min(windowMin, requiredAt(static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(back)));
        minima[n] = windowMin;
        // Averages the last 88 minima, each taken over 89 frames; minima before the start count as
        // 1. The frame now leaving the delay, n - 88, lies in every one of those windows, so the
        // average can't be higher than the gain that frame needs.
        double sum = 0.0;
        for (std::size_t back = 0; back < lookahead; ++back)
            sum += n >= back ? minima[n - back] : 1.0f;
        const auto target = static_cast<float>(sum / static_cast<double>(lookahead));
        // The gain drops to a lower target at once but climbs slowly, keeping the release share of
        // the distance. From 0.5 towards 1 it reaches only about 0.5002 after one frame.
        gain = target < gain ? target : target - (target - gain) * release;
        const float delayed = n >= lookahead ? input[n - lookahead] : 0.0f;
        expected[n] = std::clamp(delayed * gain, -PeakLimiter::ceiling, PeakLimiter::ceiling);
    }

    PeakLimiter limiter({0.0f, 0.002, 0.05});
    std::vector<float> signal(2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[2 * i] = signal[2 * i + 1] = input[i];
    // 333 doesn't divide 6000, so the last block has 6 frames. The limiter must keep its window,
    // sum and delay across calls to match the reckoning, which knows no blocks.
    for (std::size_t done = 0; done < frames; done += 333)
        limiter.process(signal.data() + 2 * done, std::min<std::size_t>(333, frames - done));
    // Stops at the first frame that differs and prints its index, since one wrong gain carries
    // over into the frames after it.
    for (std::size_t n = 0; n < frames; ++n)
        ASSERT_NEAR(signal[2 * n], expected[n], 1e-5f) << n;
}
