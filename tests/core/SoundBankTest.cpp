/*
 * Drives SoundBank with a recording output, a virtual clock and settings that can change between
 * calls. A request first has to pass the settings, is then noted in asked(), and only after that
 * meets the mute and the output, so comparing asked() with output.played shows where a sound was
 * stopped. A delayed request goes through all this when its time comes, not when it is made. The
 * last test leaves the bank aside and measures the synthesised samples themselves.
 */
#include "core/model/Settings.h"
#include "core/sound/EffectSoundSynth.h"
#include "core/sound/SoundBank.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace quellora;
using quellora::testing::VirtualTime;

namespace {

// Sounds listed in missing are refused by both play and has, which is how a test brings about the
// fall back to a system sound.
class RecordingOutput final : public EffectSoundOutput {
public:
    bool play(AppSound sound, float volume) override
    {
        if (missing.count(sound))
            return false;
        played.emplace_back(sound, volume);
        return true;
    }
    bool has(AppSound sound) override { return missing.count(sound) == 0; }
    bool playFile(const std::string&, float) override { return false; }
    bool playSystemSound(const std::string& name, float volume) override
    {
        system.emplace_back(name, volume);
        return true;
    }
    std::set<AppSound> missing;
    std::vector<std::pair<AppSound, float>> played;
    std::vector<std::pair<std::string, float>> system;
};

class SoundBankTest : public ::testing::Test {
protected:
    SoundBankTest() : time(TimePoint(Millis(0))) {}

    VirtualTime time;
    RecordingOutput output;
    Settings settings;
    bool coin = false;
    // Declared last, so that what it is given is built before it and destroyed after it. Settings
    // and coin are read through functions, so a test may change them at any time.
    SoundBank bank{output, time, [this] { return settings; }, [this] { return coin; }};
};

} // namespace

TEST_F(SoundBankTest, SettingsGateEveryPlayAndTheVoiceSeparately)
{
    settings.soundEffects = false;
    bank.play(AppSound::up, 1.0f);
    EXPECT_TRUE(bank.asked().empty());
    EXPECT_TRUE(output.played.empty());

    settings.soundEffects.reset(); // absent counts as on
    settings.companionVoice = false;
    bank.play(AppSound::up, 1.0f);
    // The one request dropped here: happy belongs to the companion's voice, while up and boop1 do
    // not.
    bank.play(AppSound::happy, 1.0f);
    bank.play(AppSound::boop1, 1.0f);
    EXPECT_EQ(bank.asked(), (std::vector<AppSound>{AppSound::up, AppSound::boop1}));

    // Muting comes after the note in asked(): star is listed there, yet the output stays at the
    // two sounds played before.
    bank.setMuted(true);
    bank.play(AppSound::star, 0.5f);
    EXPECT_EQ(bank.asked().back(), AppSound::star);
    EXPECT_EQ(output.played.size(), 2u);
}

TEST_F(SoundBankTest, DelayedPlayIsGatedWhenItRunsAndMissingFilesUseTheSystemSound)
{
    bank.play(AppSound::yawn, 0.8f, Millis(180));
    EXPECT_TRUE(bank.asked().empty());
    time.advance(Millis(180));
    EXPECT_EQ(bank.asked(), (std::vector<AppSound>{AppSound::yawn}));

    // Still allowed when asked for, but the settings are off by the time the 180 ms have passed,
    // so asked() stays at one entry.
    bank.play(AppSound::yawn, 0.8f, Millis(180));
    settings.soundEffects = false;
    time.advance(Millis(200));
    EXPECT_EQ(bank.asked().size(), 1u);
    settings.soundEffects = true;

    output.missing = {AppSound::ask};
    bank.play(AppSound::ask, 0.4f, Millis(0), "bell");
    ASSERT_EQ(output.system.size(), 1u);
    EXPECT_EQ(output.system[0], (std::pair<std::string, float>{"bell", 0.4f}));
    // Without the name of a system sound there is nothing to fall back on, and the missing sound
    // stays silent.
    bank.play(AppSound::ask, 0.4f);
    EXPECT_EQ(output.system.size(), 1u);
}

TEST_F(SoundBankTest, AnswerChimesRiseWithProgressAndClimbThroughARing)
{
    // Five chimes share the range in steps of 0.2: 0.19 is still in the first step, 0.2 opens the
    // second and 0.99 lies in the fifth. Values beyond either end take the nearest chime, and NaN,
    // which fails every comparison, has to end at the first.
    const std::vector<std::pair<double, AppSound>> cases = {
        {0.0, AppSound::right1},  {0.19, AppSound::right1}, {0.2, AppSound::right2}, {0.99, AppSound::right5},
        {1.0, AppSound::right5},  {7.0, AppSound::right5},  {-0.5, AppSound::right1}, {NAN, AppSound::right1}};
    for (const auto& [progress, expected] : cases) {
        bank.hit(progress);
        EXPECT_EQ(output.played.back(), (std::pair<AppSound, float>{expected, 0.9f})) << progress;
    }
    bank.clearAsked();
    // Six calls for five chimes: the climb stays at right5 until the reset starts it over.
    for (int step = 0; step < 6; ++step)
        bank.playAnswerChime();
    bank.resetAnswerChimes();
    bank.playAnswerChime();
    EXPECT_EQ(bank.asked(), (std::vector<AppSound>{AppSound::right1, AppSound::right2, AppSound::right3, AppSound::right4,
                                                   AppSound::right5, AppSound::right5, AppSound::right1}));
}

TEST_F(SoundBankTest, TouchesNeverRepeatABoopAndPickTheVoiceByMood)
{
    int flips = 0;
    // A coin that comes up true on every third flip, so the choice of boop varies but is the same
    // on each run.
    SoundBank touched(output, time, [this] { return settings; }, [&flips] { return (flips++ % 3) == 1; });
    std::vector<AppSound> boops;
    for (int touch = 0; touch < 12; ++touch) {
        // Twelve touches go through every pairing of the two flags, as 4 and 3 share no factor.
        touched.companionTouched(touch % 4 == 0, touch % 3 == 0);
        boops.push_back(touched.asked().back());
        // The voice follows its boop after 180 ms. Waiting 200 lets it come out before the next
        // touch, so back() right after a touch is the boop.
        time.advance(Millis(200));
    }
    for (std::size_t i = 1; i < boops.size(); ++i)
        EXPECT_NE(boops[i], boops[i - 1]);

    bank.clearAsked();
    // With both flags set the second decides and the voice is sad; the first alone gives a yawn.
    bank.companionTouched(true, true);
    time.advance(Millis(180));
    EXPECT_EQ(bank.asked().back(), AppSound::sad);
    bank.companionTouched(true, false);
    time.advance(Millis(180));
    EXPECT_EQ(bank.asked().back(), AppSound::yawn);
    EXPECT_EQ(output.played.back().second, 0.8f);
}

TEST(EffectSoundSynth, EverySoundIsShortAudibleAndWithinItsPeak)
{
    for (const auto sound : EffectSoundSynth::allAppSounds) {
        const auto samples = EffectSoundSynth::samples(sound);
        SCOPED_TRACE(std::string(appSoundName(sound)));
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(samples.size(), 2u * 44100u);
        float peak = 0.0f;
        for (const float s : samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.4f);
        // The small allowance covers float rounding at a peak of exactly 0.8.
        EXPECT_LE(peak, 0.8f + 1e-6f);
        // The sound has to fade out, since stopping at a higher level would be heard as a click.
        EXPECT_LT(std::fabs(samples.back()), 0.01f);
    }
}
