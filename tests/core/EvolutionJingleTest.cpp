/*
 * Checks the evolution sound from its timing to the finished audio file. Swap times from the
 * timeline decide when the plinks start, the synthesiser turns them into bells and a normalised
 * mono mix, and the buffer carries that mix on two identical channels. The WAV tests then write
 * the buffer out, inspect the header byte by byte and decode it again. Frame counts assume 44100
 * frames per second throughout, so a change of rate or length touches most of the expectations
 * here.
 */
#include "core/companion/EvolutionTimeline.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "core/sound/WavFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quellora;

TEST(EvolutionTimeline, SwapTimesAreTwentyEightIncreasingMomentsBeforeTheReveal)
{
    const auto& times = EvolutionTimeline::swapTimes();
    ASSERT_EQ(times.size(), 28u);
    EXPECT_NEAR(times.front(), 3.40, 0.005);
    EXPECT_NEAR(times.back(), 7.58, 0.005);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // The same object must come back on every call, so callers may hold on to the reference
    // without the list being rebuilt.
    EXPECT_EQ(&times, &EvolutionTimeline::swapTimes());
}

TEST(EvolutionJingle, PlinksClimbThePentatonicScaleAndSkipSwapsInTheFastRun)
{
    const auto plinks = EvolutionJingleSynth::plinks(EvolutionTimeline::swapTimes());
    ASSERT_EQ(plinks.size(), 23u);
    const int expected[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    // The scale repeats 0, 2, 4, 7, 9 an octave higher and then stays at 24 semitones from the
    // eleventh plink on, which is 523.25 * 4 = 2093 Hz.
    for (std::size_t n = 0; n < plinks.size(); ++n) {
        const int semitone = n < 10 ? expected[n] : 24;
        EXPECT_NEAR(plinks[n].frequency, 523.25 * std::pow(2.0, semitone / 12.0), 1e-9) << n;
    }
    // The first eighteen swaps all sound; from the nineteenth on every second
    // one comes too soon after the last sounded one and is passed over.
    for (std::size_t n = 0; n < 18; ++n)
        EXPECT_EQ(plinks[n].swapIndex, n);
    // The last five plinks fall on swaps 19, 21, 23, 25 and 27. Together with the first eighteen
    // that makes 23, and the final swap before the reveal is still heard.
    for (std::size_t n = 18; n < plinks.size(); ++n)
        EXPECT_EQ(plinks[n].swapIndex, 19 + 2 * (n - 18));
    EXPECT_EQ(plinks[0].startFrame, static_cast<std::size_t>(std::floor(EvolutionTimeline::swapTimes()[0] * 44100.0)));
    EXPECT_DOUBLE_EQ(plinks[0].amplitude, 0.1);
}

TEST(EvolutionJingle, SamplesAreElevenAndAHalfSecondsNormalisedTo085)
{
    const auto samples = EvolutionJingleSynth::samples();
    // 11.5 s * 44100 = 507150 frames.
    ASSERT_EQ(samples.size(), 507150u);
    EXPECT_EQ(samples[0], 0.0f);
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    // Peak level is measured on absolute values, so a negative extreme counts as well.
    EXPECT_FLOAT_EQ(peak, 0.85f);
    // The pad fades in from silence; the noise burst begins at 7.62 s, the
    // closing chord has faded to almost nothing by the end.
    EXPECT_LT(std::fabs(samples[44100 / 10]), 1e-6f);
    EXPECT_LT(std::fabs(samples.back()), 0.02f);
}

TEST(EvolutionJingle, ABellStepsAlongItsFormulaToTheLastSample)
{
    // The plinks', the reveal chord's and the arpeggio's bells over their
    // whole length, the highest pitch included: a stepped sine that drifts
    // in phase or level shows by the end.
    struct Case {
        double freq, amp, decay;
        std::size_t length;
    };
    // The lengths are about seven decay times, 0.9 * 7 * 44100 = 277830 for instance, except for
    // the 1568 Hz bell, which is shorter.
    for (const Case& c : {Case{523.25, 0.1, 0.35, 108044}, Case{2093.0, 0.035, 0.35, 108044},
                          Case{1568.0, 0.11, 0.9, 167000}, Case{523.25, 0.13, 0.9, 277830}}) {
        const auto bell = EvolutionJingleSynth::bell(c.freq, c.amp, c.decay, c.length);
        ASSERT_EQ(bell.size(), c.length);
        double worst = 0.0;
        for (std::size_t i = 0; i < c.length; ++i) {
            // The reference evaluates the sine and exponential terms anew for every frame, so no
            // error can build up in it. The higher partials fade sooner than the whole: with a
            // decay of 0.35 their own decay times are 0.175 and 0.105 s. The attack factor makes
            // the first sample zero.
            const double tau = static_cast<double>(i) / 44100.0;
            const double twoPi = 2.0 * std::acos(-1.0);
            const double partials = std::sin(twoPi * c.freq * tau)
                                    + 0.42 * std::sin(twoPi * 2.0 * c.freq * tau) * std::exp(-tau / (c.decay / 2.0))
                                    + 0.16 * std::sin(twoPi * 3.01 * c.freq * tau) * std::exp(-tau / (0.3 * c.decay));
            const double direct = (1.0 - std::exp(-220.0 * tau)) * std::exp(-tau / c.decay) * c.amp * partials;
            // Keeping just the largest error gives one check per bell instead of a failure for
            // each of many thousand samples.
            worst = std::max(worst, std::fabs(bell[i] - direct));
        }
        EXPECT_LT(worst, 1e-9) << c.freq << " Hz";
    }
}

TEST(EvolutionJingle, WavFileHoldsEveryFrameAsStereoFloatWithIdenticalChannels)
{
    const auto buffer = EvolutionJingleSynth::buffer();
    ASSERT_TRUE(buffer.has_value());
    const quellora::testing::TempDir folder;
    const auto path = folder.path() / "jingle.wav";
    ASSERT_TRUE(WavFile::write(*buffer, path.string()).ok());
    // Each frame takes two channels of four bytes, so the sound data alone is 507150 * 8 = 4057200
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(path), WavFile::headerBytes + 507150u * 8u);

    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // WAV numbers are stored low byte first; assembling them by hand gives the same result
    // whatever the byte order of the machine.
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const auto le16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own eight bytes, the tag and the size field.
    EXPECT_EQ(le32(4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // An 18-byte format block starting at 20 ends at 38, which is where the fact chunk has to
    // begin. Any other block size would shift every later offset.
    EXPECT_EQ(le32(16), 18u);
    EXPECT_EQ(le16(20), 3u);     // IEEE float
    EXPECT_EQ(le16(22), 2u);     // channels
    EXPECT_EQ(le32(24), 44100u); // rate
    EXPECT_EQ(le32(28), 44100u * 8u);
    EXPECT_EQ(le16(32), 8u);  // block align
    EXPECT_EQ(le16(34), 32u); // bits
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 42), "fact");
    // The fact chunk counts frames, not single samples, so two channels do not double it.
    EXPECT_EQ(le32(46), 507150u);
    EXPECT_EQ(std::string(bytes.begin() + 50, bytes.begin() + 54), "data");
    EXPECT_EQ(le32(54), 507150u * 8u);

    const auto decoded = WavFile::decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    // Exact equality is fair here because 32-bit floats are stored without conversion. Both
    // channels are compared with the left one, which also proves that they are identical.
    EXPECT_EQ(decoded->left, buffer->left);
    EXPECT_EQ(decoded->right, buffer->left);
}

TEST(WavFile, WriteToAnUnwritablePlaceFailsWithTheReason)
{
    // The folder must not exist on the test machine, since the write is expected to fail there and
    // to name the path in its message.
    const auto status = WavFile::write(*AudioBuffer::fromMono({0.5f}), "/nonexistent-dir/x.wav");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("/nonexistent-dir/x.wav"), std::string::npos);
    // Four bytes hold the right tag but no size or chunks, so decoding has to report an error
    // rather than read past the end.
    EXPECT_FALSE(WavFile::decode({'R', 'I', 'F', 'F'}).ok());
}
