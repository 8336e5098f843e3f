/*
 * Runs SoundPreviewer on the real AlarmAudioEngine, with fake outputs, generated tones and a
 * virtual clock, so its four seconds can be checked to the millisecond. A preview sets the
 * engine's volume and starts it, and the clock later stops it; playingChanged reports only the
 * change between idle and playing. The last test is about arithmetic alone: where in the jingle to
 * begin for a given start time.
 */
#include "core/model/AlarmSound.h"
#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "core/sound/SoundPreviewer.h"
#include "core/sound/ToneSynth.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeAudioOutputs.h"

#include <gtest/gtest.h>

using namespace quellora;
using quellora::testing::FakeAudioOutputs;
using quellora::testing::VirtualTime;

namespace {

// Goes by the tone alone, so a custom sound would be heard here as its tone too.
class ToneBuffers final : public AlarmSoundBuffers {
public:
    std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound& sound) override
    {
        return std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(ToneSynth::samples(sound.tone)));
    }
};

class SoundPreviewerTest : public ::testing::Test {
protected:
    SoundPreviewerTest() : time(TimePoint(Millis(0))) {}

    VirtualTime time;
    FakeAudioOutputs outputs;
    ToneBuffers buffers;
    // Takes the three fields above and is itself handed to the previewer, so the order of
    // declaration matters.
    AlarmAudioEngine engine{outputs, buffers, time, std::nullopt, false};
    SoundPreviewer previewer{engine, time};
};

} // namespace

TEST_F(SoundPreviewerTest, PlaysFourSecondsAtTheAlarmVolumeButNeverSilently)
{
    std::vector<bool> changes;
    auto connection = previewer.playingChanged.connect([&](bool playing) { changes.push_back(playing); });
    // The volume is kept between 0.05 and 1.0, so an alarm set to 0 can still be heard in a
    // preview. The clock stands still in this loop: all three previews start at 0 and the last one
    // ends at 4000 ms.
    for (const auto& [volume, expected] : std::vector<std::pair<float, float>>{{0.0f, 0.05f}, {0.8f, 0.8f}, {1.3f, 1.0f}}) {
        previewer.preview(AlarmSound{}, volume, Loudness::normal);
        EXPECT_EQ(engine.volume(), expected);
    }
    EXPECT_TRUE(previewer.isPlaying());
    EXPECT_EQ(outputs.live().size(), 1u); // one engine, no twin, no overlap
    time.advance(Millis(3999));
    EXPECT_TRUE(previewer.isPlaying());
    time.advance(Millis(1));
    EXPECT_FALSE(previewer.isPlaying());
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_TRUE(outputs.live().empty());
    // Three previews, but a single true: replacing one that plays is no change.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(SoundPreviewerTest, ASecondPreviewCutsTheFirstAndPlaysItsFullLength)
{
    AlarmSound chimes;
    chimes.tone = SynthTone::chimes;
    previewer.preview(AlarmSound{}, 0.5f, Loudness::normal);
    time.advance(Millis(3000));
    previewer.preview(chimes, 0.5f, Loudness::extraLoud);
    EXPECT_TRUE(engine.layered());
    EXPECT_EQ(engine.twin(), nullptr);
    EXPECT_EQ(outputs.live().size(), 1u);
    EXPECT_EQ(outputs.live()[0].renderer->latencyFrames(), 88u);
    // The second preview began at 3000 ms, so this reaches 6999. It passes 4000, where the first
    // would have ended, and that old stop must not cut the new sound.
    time.advance(Millis(3999));
    EXPECT_TRUE(previewer.isPlaying());
    time.advance(Millis(1));
    EXPECT_FALSE(previewer.isPlaying());

    previewer.stop(); // idle: nothing changes
    EXPECT_FALSE(previewer.isPlaying());
}

// A start still to come becomes a delay at frame 0, and one already past becomes frames to skip
// with no delay: 2 s at 44100 frames a second is 88200.
TEST(EvolutionJinglePlacement, FutureWaitsAndThePastSkipsIn)
{
    const auto ahead = EvolutionJingleSynth::place(0.4);
    EXPECT_DOUBLE_EQ(ahead.delaySeconds, 0.4);
    EXPECT_EQ(ahead.firstFrame, 0u);
    const auto behind = EvolutionJingleSynth::place(-2.0);
    EXPECT_EQ(behind.delaySeconds, 0.0);
    EXPECT_EQ(behind.firstFrame, 88200u);
    // More than 11.5 s ago: the whole jingle from its start.
    EXPECT_EQ(EvolutionJingleSynth::place(-12.0).firstFrame, 0u);
    EXPECT_EQ(EvolutionJingleSynth::place(0.0).firstFrame, 0u);
}
