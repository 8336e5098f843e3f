/*
 * These tests compare synthesized tones with exact sample counts and with formulas recomputed here
 * at 44100 samples a second. They walk the example table for properties that hold for each tone,
 * then check single tones at the indexes where a fade, a note or a silence begins or ends. A
 * boundary that moves by one sample, or a fade divided by the wrong length, therefore fails a
 * test.
 */
#include "core/sound/ToneSynth.h"

#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneExamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace quellora;

namespace {

// Both ends are inclusive, hence the + 1 for the end iterator. The caller must keep from at or
// below to, and to below the sample count.
bool allZero(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to + 1),
                       [](float v) { return v == 0.0f; });
}

} // namespace

TEST(ToneSynth, EveryToneHasItsFrameCountStartsAtZeroAndFillsBothChannelsAlike)
{
    for (const auto& tone : toneExamples::tones) {
        SCOPED_TRACE(tone.name);
        const auto samples = tone.make();
        ASSERT_EQ(samples.size(), tone.frames);
        EXPECT_EQ(samples[0], 0.0f);
        // The largest sample by magnitude is sought, since the strongest swing may be negative.
        // Above 0.1 the tone is not silence, and up to 1.0 it stays within full scale.
        const float peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        const auto buffer = ToneSynth::makeBuffer(samples);
        ASSERT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->frames(), tone.frames);
        EXPECT_EQ(buffer->left, samples);
        EXPECT_EQ(buffer->right, samples);
    }
}

// The self-test speaks of the alarm tones through the examples: they must be
// every tone an alarm offers, in its order, and the ones an alarm plays.
TEST(ToneSynth, TheExamplesAreTheAlarmTonesAnAlarmPlays)
{
    std::vector<SynthTone> named;
    for (const auto& example : toneExamples::tones) {
        // Examples without an alarm tone are left out of the list, so they do not disturb the
        // comparison of order after the loop.
        if (!example.tone)
            continue;
        SCOPED_TRACE(example.name);
        named.push_back(*example.tone);
        EXPECT_EQ(rawValue(*example.tone), example.name);
        EXPECT_EQ(ToneSynth::samples(*example.tone), example.make());
    }
    EXPECT_EQ(named, std::vector<SynthTone>(allSynthTones.begin(), allSynthTones.end()));
}

TEST(ToneSynth, BeepLengthTruncatesAndFadesAtBothEnds)
{
    // The length is seconds times 44100: 0.2 s gives 8820 samples, 0.09 s gives 3969 and 0.12 s
    // gives 5292.
    EXPECT_EQ(ToneSynth::beep(880, 0.2, 0.7f).size(), 8820u);
    EXPECT_EQ(ToneSynth::beep(130, 0.09, 0.8f).size(), 3969u);
    EXPECT_EQ(ToneSynth::beep(110, 0.12, 0.9f).size(), 5292u);
    EXPECT_TRUE(ToneSynth::beep(440, 0.0, 1.0f).empty());
    EXPECT_FALSE(ToneSynth::makeBuffer({}).has_value());

    const auto beep = ToneSynth::beep(880, 0.2, 0.7f);
    const auto raw = [](std::size_t i) { return static_cast<float>(std::sin(2.0 * M_PI * 880.0 * (static_cast<double>(i) / 44100.0))) * 0.7f; };
    // The fade lasts 352 samples, about 8 ms. Sample 100 has gain 100/352 and sample 352 is the
    // first at full gain. At the other end, sample 8468 is still full and the last, 8819, has
    // 1/352, so the fade stops just short of zero.
    EXPECT_FLOAT_EQ(beep[100], raw(100) * (100.0f / 352.0f));
    EXPECT_FLOAT_EQ(beep[352], raw(352));
    EXPECT_FLOAT_EQ(beep[8820 - 352], raw(8820 - 352));
    EXPECT_FLOAT_EQ(beep[8819], raw(8819) * (1.0f / 352.0f));
}

TEST(ToneSynth, SilencesSitWhereThePatternPutsThem)
{
    const auto classic = ToneSynth::classic();
    // The first gap is 5292 samples, 0.12 s, after an 8820-sample beep. The second begins at 14112
    // + 8820 = 22932 and lasts 14112 samples, 0.32 s.
    EXPECT_TRUE(allZero(classic, 8820, 14111));
    EXPECT_TRUE(allZero(classic, 22932, 37043));
    EXPECT_NE(classic[14112 + 1000], 0.0f);

    const auto radar = ToneSynth::radar();
    // The last sounding sample is tiny but not zero, which pins the start of the silence to 19845.
    // An absolute tolerance suits a value this small.
    EXPECT_NEAR(radar[19844], -0.00040475f, 2e-7f);
    EXPECT_TRUE(allZero(radar, 19845, 35278));

    const auto chimes = ToneSynth::chimes();
    // Each note restarts its envelope: the first sample of E5 is 0 and the next
    // ones are at full envelope, not faded out from the C5 note.
    EXPECT_EQ(chimes[22050], 0.0f);
    // One sample into the note: the fundamental plus its octave at 0.4, scaled by 0.4 and by a
    // decay of exp(-7t) with t = 1/44100.
    const float e5 = static_cast<float>(std::sin(2.0 * M_PI * 659.25 / 44100.0))
        + 0.4f * static_cast<float>(std::sin(2.0 * M_PI * 1318.5 / 44100.0));
    EXPECT_FLOAT_EQ(chimes[22051], e5 * 0.4f * static_cast<float>(std::exp(-7.0 / 44100.0)));
    EXPECT_TRUE(allZero(chimes, 88200, 114659));

    const auto pulse = ToneSynth::pulse();
    EXPECT_TRUE(allZero(pulse, 3969, 3969 + 2645));
    // The closing gap starts at 11907 and covers 12348 samples, 0.28 s.
    EXPECT_TRUE(allZero(pulse, 24255 - 12348, 24254));
}

TEST(ToneSynth, SirenAndHarshFadesEndOnTheRightSample)
{
    const auto siren = ToneSynth::siren();
    const auto sirenRaw = [](std::size_t i) {
        const double t = static_cast<double>(i) / 44100.0;
        // The sine is shifted to 0..1 before scaling, so the pitch sweeps from 600 to 1100 Hz.
        const double f = 600.0 + 500.0 * (std::sin(2.0 * M_PI * 1.5 * t) + 1.0) * 0.5;
        return static_cast<float>(std::sin(2.0 * M_PI * f * t)) * 0.7f;
    };
    EXPECT_FLOAT_EQ(siren[52520], sirenRaw(52520));
    // The gain is the distance to the end over 400: 52920 - 52521 = 399. One sample earlier it is
    // exactly 1, and at index 200 the fade-in stands at half.
    EXPECT_FLOAT_EQ(siren[52521], sirenRaw(52521) * (399.0f / 400.0f));
    EXPECT_FLOAT_EQ(siren[200], sirenRaw(200) * 0.5f);

    const auto harsh = ToneSynth::harsh();
    const auto harshRaw = [](std::size_t i) {
        const double t = static_cast<double>(i) / 44100.0;
        const double f = 1500.0 + 450.0 * std::sin(2.0 * M_PI * 0.8 * t);
        const auto voice = [t](double g) {
            return std::sin(2.0 * M_PI * g * t) + 0.33 * std::sin(2.0 * M_PI * 3 * g * t)
                + 0.2 * std::sin(2.0 * M_PI * 5 * g * t);
        };
        // Two voices 37 Hz apart are summed, then multiplied by an 11 Hz swell that runs between 0
        // and 1.
        return static_cast<float>((voice(f + 37) + voice(f)) * 0.22 * (0.5 * std::sin(2.0 * M_PI * 11.0 * t) + 0.5));
    };
    EXPECT_FLOAT_EQ(harsh[88000], harshRaw(88000));
    // This fade is 200 samples long and ends at 88200, which is 2 s, so index 88001 has 199
    // samples left.
    EXPECT_FLOAT_EQ(harsh[88001], harshRaw(88001) * (199.0f / 200.0f));
    EXPECT_FLOAT_EQ(harsh[199], harshRaw(199) * (199.0f / 200.0f));
    EXPECT_FLOAT_EQ(harsh[200], harshRaw(200));
}
