/*
 * Tests how the alarm engine drives its outputs: a main stream, a second engine called the twin on
 * the built-in speakers, volume ramps, and a beep when nothing can be played. Fake outputs record
 * streams and beeps, and ramps and repeated beeps move on only when a test advances the virtual
 * time. Each start replaces what the engine played before, so a test can keep one engine and
 * change the fakes between starts. Stopping must end both streams and leave no timer armed.
 */
#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneSynth.h"
#include "core/util/Log.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeAudioOutputs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quellora;
using quellora::testing::FakeAudioOutputs;
using quellora::testing::VirtualTime;

namespace {

class NoBuffers final : public AlarmSoundBuffers {
public:
    // Never supplies a sound, so the tests pass their buffers straight to startBuffer.
    std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound&) override { return nullptr; }
};

std::shared_ptr<const AudioBuffer> radar()
{
    return std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(ToneSynth::radar()));
}

class AlarmAudioEngineTest : public ::testing::Test {
protected:
    AlarmAudioEngineTest() : time(TimePoint(Millis(1'700'000'000'000))) {}

    // With no device given, the main stream follows the default output; the last argument turns
    // mirroring on. The engine is built directly in the caller's variable, so returning it needs
    // no move.
    AlarmAudioEngine mirroring() { return AlarmAudioEngine(outputs, buffers, time, std::nullopt, true); }

    VirtualTime time;
    FakeAudioOutputs outputs;
    NoBuffers buffers;
};

} // namespace

TEST_F(AlarmAudioEngineTest, MirrorsToTheSpeakersOnlyWhenTheSoundGoesElsewhere)
{
    AlarmAudioEngine engine(outputs, buffers, time, std::nullopt, true);
    engine.startBuffer(radar(), false, 0.7f);
    ASSERT_TRUE(engine.isPlaying());
    ASSERT_NE(engine.twin(), nullptr);
    EXPECT_TRUE(engine.twin()->isPlaying());
    // The main stream comes first and the twin second, an order that the indexes in these tests
    // depend on.
    ASSERT_EQ(outputs.live().size(), 2u);
    EXPECT_EQ(outputs.live()[0].device, "external");
    // The main stream asks for no device in particular, while the twin names the speakers.
    EXPECT_FALSE(outputs.live()[0].requested.has_value());
    EXPECT_EQ(outputs.live()[1].requested, "speakers");
    EXPECT_EQ(outputs.startGroups.back(), 2u); // both started at one moment
    EXPECT_EQ(engine.twin()->boundDevice(), "speakers");
    EXPECT_TRUE(engine.isHealthy());

    // The speakers are the default output: one stream, no twin.
    outputs.defaultDevice = "speakers";
    // The same engine now drops its twin, so the default output is looked up at each start and not
    // once at construction.
    engine.startBuffer(radar(), false, 0.7f);
    EXPECT_EQ(engine.twin(), nullptr);
    EXPECT_EQ(outputs.live().size(), 1u);

    // No built-in speakers: no twin. An unreadable default: a twin.
    outputs.speakers.reset();
    engine.startBuffer(radar(), false, 0.7f);
    EXPECT_EQ(engine.twin(), nullptr);
    outputs.speakers = "speakers";
    outputs.defaultDevice.reset();
    // This engine is bound to a device of its own, and the twin is still made although the default
    // can't be read.
    AlarmAudioEngine bound(outputs, buffers, time, AudioDeviceId("usb"), true);
    bound.startBuffer(radar(), false, 0.7f);
    ASSERT_NE(bound.twin(), nullptr);
    EXPECT_EQ(bound.boundDevice(), "usb");

    // The preview's engine never mirrors.
    outputs.defaultDevice = "external";
    AlarmAudioEngine preview(outputs, buffers, time, std::nullopt, false);
    preview.startBuffer(radar(), true, 0.5f);
    EXPECT_EQ(preview.twin(), nullptr);
}

TEST_F(AlarmAudioEngineTest, VolumeIsClampedAndRampsInTenthSecondSteps)
{
    auto engine = mirroring();
    engine.startBuffer(radar(), false, 1.5f);
    EXPECT_EQ(engine.volume(), 1.0f);
    engine.setVolume(-0.2f);
    EXPECT_EQ(engine.volume(), 0.0f);
    EXPECT_EQ(engine.twin()->volume(), 0.0f);
    engine.setVolume(1.7f);
    EXPECT_EQ(engine.twin()->volume(), 1.0f);
    EXPECT_EQ(outputs.live()[1].renderer->volume(), 1.0f);

    engine.setVolume(0.0f);
    // A ramp shorter than one step still takes a whole step: nothing changes at 99 ms, and the
    // target is reached at 100 ms.
    engine.rampVolume(1.0f, Millis(50)); // one step, 0.1 s later
    time.advance(Millis(99));
    EXPECT_EQ(engine.volume(), 0.0f);
    time.advance(Millis(1));
    EXPECT_EQ(engine.volume(), 1.0f);
    EXPECT_EQ(engine.twin()->volume(), 1.0f);

    engine.rampVolume(0.0f, Millis(1000)); // ten steps
    // Ten steps from 1.0 to 0.0 are 0.1 each, so three of them leave 0.7.
    time.advance(Millis(300));
    EXPECT_NEAR(engine.volume(), 0.7f, 1e-6f);
    EXPECT_NEAR(outputs.live()[0].renderer->volume(), 0.7f, 1e-6f);
    // A second ramp takes over from where the first one is.
    engine.rampVolume(0.9f, Millis(200));
    // The new ramp has two steps from 0.7 to 0.9, so the first gives 0.8. Had the old ramp kept
    // running, it would have pulled the volume down as well.
    time.advance(Millis(100));
    EXPECT_NEAR(engine.volume(), 0.8f, 1e-6f);
    time.advance(Millis(1000));
    // Compared exactly, because a finished ramp ends on the target itself and not on a sum of
    // rounded steps.
    EXPECT_EQ(engine.volume(), 0.9f);
    EXPECT_EQ(time.armedCount(), 0u);
}

TEST_F(AlarmAudioEngineTest, ExtraLoudLaysOnTheHarshLayerAndTwelveDecibels)
{
    auto engine = mirroring();
    engine.startBuffer(radar(), true, 1.0f);
    EXPECT_TRUE(engine.layered());
    // Twelve decibels are a factor of 10^(12/20) = 10^0.6, about 3.98.
    EXPECT_NEAR(engine.preGain(), std::pow(10.0f, 0.6f), 1e-5f);
    engine.startBuffer(radar(), false, 1.0f);
    EXPECT_FALSE(engine.layered());
    EXPECT_EQ(engine.preGain(), 1.0f);
}

TEST_F(AlarmAudioEngineTest, NothingToPlayOrAFailedOutputBeepsEveryOneAndAHalfSeconds)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so the previous one must be put back before
    // the test ends.
    auto previous = log::setSink([&](const std::string& line, log::Level) { lines.push_back(line); });
    auto engine = mirroring();
    engine.startBuffer(nullptr, false, 1.0f);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(engine.isHealthy());
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_EQ(outputs.beeps, 1);
    // The first beep came at once; the next two fall at 1.5 s and 3 s, which makes three.
    time.advance(Millis(3000));
    EXPECT_EQ(outputs.beeps, 3);
    // The failure is logged once for the start, not again with each beep.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Dovrel: could not build audio buffer; falling back to system beep");

    // A later successful start ends the beeping.
    engine.startBuffer(radar(), false, 1.0f);
    EXPECT_FALSE(engine.isBeeping());
    time.advance(Millis(3000));
    EXPECT_EQ(outputs.beeps, 3);

    // Only the main output refuses. The speakers could still play, yet the engine beeps without a
    // twin.
    outputs.failing = {"external"};
    engine.startBuffer(radar(), false, 1.0f);
    EXPECT_TRUE(engine.isBeeping());
    EXPECT_EQ(engine.twin(), nullptr); // no twin while beeping
    EXPECT_EQ(lines.back(), "Dovrel: audio engine failed to start \u2014 device refused the stream");

    // A twin that cannot start leaves the main engine playing alone.
    outputs.failing = {"speakers"};
    engine.startBuffer(radar(), false, 1.0f);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.twin(), nullptr);
    engine.stop();
    EXPECT_FALSE(engine.isBeeping());
    log::setSink(previous);
}

TEST_F(AlarmAudioEngineTest, StopSilencesBothAndALostOutputIsUnhealthy)
{
    auto engine = mirroring();
    engine.stop(); // idle: nothing happens
    engine.startBuffer(radar(), false, 1.0f);
    // Leaves a timer armed, so that the count after stop shows the ramp was cancelled too.
    engine.rampVolume(0.2f, Millis(1000));
    EXPECT_EQ(outputs.live().size(), 2u);
    *outputs.live()[0].running = false; // the device went away
    // Playing and healthy are separate answers: a lost device leaves the first true and turns the
    // second false, until stop clears both streams.
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(engine.isHealthy());
    engine.stop();
    EXPECT_TRUE(outputs.live().empty());
    EXPECT_EQ(engine.twin(), nullptr);
    EXPECT_EQ(time.armedCount(), 0u);
    EXPECT_FALSE(engine.isPlaying());
}
