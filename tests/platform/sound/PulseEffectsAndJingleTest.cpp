/*
 * Plays effect sounds, a fallback beep and a jingle through the sound server and judges them by
 * recording the monitor of the default sink. Each recording is opened before the sound is asked
 * for, so its start can't be missed; the test then waits for audible frames and measures their
 * level. The fixture supplies the module, outputs, decoder, timers and clock, and first puts the
 * sink in a known state. One test needs no server: it compares the installed WAV files with the
 * synthesised samples.
 */
#include "PulseTestSupport.h"

#include "core/sound/EffectSoundSynth.h"
#include "core/sound/WavFile.h"
#include "platform/sound/EvolutionJingle.h"
#include "platform/sound/FfmpegAudioDecoder.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/PulseEffectSounds.h"
#include "platform/sound/SoundServerModule.h"
#include "platform/time/QtTime.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

using namespace quellora;
using namespace quellora::testing;

namespace {

// The loudest 50 ms of a recording: effect sounds are short.
double loudestShortWindow(const std::vector<float>& samples)
{
    double peak = 0.0;
    // Windows lie end to end and rms cuts the last one to what was recorded: 0.12 s gives windows
    // of 50, 50 and 20 ms. Over 100 ms, a 50 ms sound at 0.2 would read as only 0.14.
    for (double at = 0.0; at < seconds(samples); at += 0.05)
        peak = std::max(peak, rms(samples, at, at + 0.05));
    return peak;
}

// Changes the shared server's default output and volume: ctest runs these
// one at a time with the other Pulse* tests.
class PulseEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString reason = reasonNotToTouchTheServer(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // The monitor carries the sound after volume and mute, so a level left by another test
        // would upset the thresholds below. A skipped test has already returned and changes
        // nothing.
        pactl({"set-default-sink", QString::fromStdString(externalSink)});
        pactl({"set-sink-volume", QString::fromStdString(externalSink), "100%"});
        pactl({"set-sink-mute", QString::fromStdString(externalSink), "0"});
    }

    // Through the sound server's module, as the program plays them.
    platform::SoundServerModule server;
    // Built from `server`, which therefore is declared first and destroyed later.
    platform::LazySoundOutputs outputs{server};
    platform::FfmpegAudioDecoder decoder;
    platform::QtTimerService timers;
    platform::SystemClock clock;
};

} // namespace

TEST(EffectSoundFiles, TheBuildInstalledOneFilePerSoundNamedByItsResourceName)
{
    const std::string folder = platform::installedEffectSoundsFolder();
    for (const auto sound : EffectSoundSynth::allAppSounds) {
        const auto decoded = WavFile::read(folder + "/" + std::string(appSoundName(sound)) + ".wav");
        // Must end the test on failure: the next line reads the decoded file.
        ASSERT_TRUE(decoded.ok()) << appSoundName(sound) << ": " << decoded.message();
        EXPECT_EQ(decoded->left, EffectSoundSynth::samples(sound));
    }
}

TEST_F(PulseEffectsTest, EffectSoundIsHeardOnTheDefaultOutputAndAMissingOneIsNot)
{
    platform::PulseEffectSounds effects(outputs, decoder, timers);
    EXPECT_TRUE(effects.has(AppSound::welcome));
    MonitorRecording external(externalSink);
    EXPECT_TRUE(effects.play(AppSound::record, 1.0f));
    ASSERT_TRUE(external.waitUntilHeard(0.2));
    EXPECT_GT(loudestShortWindow(external.finish()), 0.05);

    // The test doesn't create this folder, so lookups in it find nothing.
    const auto empty = std::filesystem::temp_directory_path() / "quellora-no-effects";
    platform::PulseEffectSounds none(outputs, decoder, timers, empty.string());
    EXPECT_FALSE(none.has(AppSound::welcome));
    EXPECT_FALSE(none.play(AppSound::record, 1.0f));
    EXPECT_FALSE(none.playSystemSound("../../etc/passwd", 1.0f));
    EXPECT_FALSE(none.playFile((empty / "onboarding.mp3").string(), 1.0f));
}

TEST_F(PulseEffectsTest, AFileOfTheProgramIsHeardThroughTheDecoder)
{
    platform::PulseEffectSounds effects(outputs, decoder, timers);
    MonitorRecording external(externalSink);
    EXPECT_TRUE(effects.playFile(platform::installedEffectSoundsFolder() + "/dov-record.wav", 1.0f));
    ASSERT_TRUE(external.waitUntilHeard(0.2));
    EXPECT_EQ(platform::installedResourcesFolder() + "/Sounds", platform::installedEffectSoundsFolder());
}

TEST_F(PulseEffectsTest, FallbackBeepIsHeardWhileTheServerAnswers)
{
    MonitorRecording external(externalSink);
    outputs.beep();
    ASSERT_TRUE(external.waitUntilHeard(0.1));
    EXPECT_GT(loudestShortWindow(external.finish()), 0.05);
}

TEST_F(PulseEffectsTest, JingleStartedFourSecondsAgoIsHeardAndStopsWhenAsked)
{
    platform::EvolutionJingle jingle(outputs, clock, timers);
    MonitorRecording external(externalSink);
    // Four seconds in, the pad and the rising sweep sound.
    const TimePoint start = clock.now() - Millis(4000);
    jingle.play(start);
    jingle.play(start); // the same moment again is ignored
    // The jingle is synthesised off the main loop before it starts playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jingle.isPlaying(); }, 10000));
    ASSERT_TRUE(external.waitUntilHeard(0.3));
    // samples() and not finish(): the recording has to go on to show the silence after stop().
    EXPECT_GT(loudestShortWindow(external.samples()), 0.01);
    jingle.stop();
    EXPECT_FALSE(jingle.isPlaying());
    // frames() is read after stop(), so silence recorded earlier can't count. Sound still queued
    // in the sink only delays the moment when the last 0.15 s (6615 frames) are silent.
    EXPECT_TRUE(external.waitUntilSilent(0.15, external.frames()));
}
