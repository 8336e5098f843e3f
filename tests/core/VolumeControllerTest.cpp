/*
 * These tests run the volume controller against in-memory outputs and read the effect from the
 * fake's map. A ring is followed in order: enforce raises and unmutes each alarm output and
 * returns what was there, hold repeats the raise while the ring lasts, and restore takes the saved
 * list back. The fake can refuse writes or hide a value, so the tests also cover outputs that
 * cannot be read or set.
 */
#include "core/sound/VolumeController.h"

#include <gtest/gtest.h>

#include <map>

using namespace quellora;

namespace {

// Outputs whose volume and mute may each be unreadable or fixed.
class FakeOutputVolumes final : public OutputVolumeControl {
public:
    // An empty optional means the value cannot be read. The counters rise only for accepted
    // writes, which lets a test tell an untouched output from one rewritten with the same value.
    struct Output {
        std::optional<float> volume = 0.5f;
        std::optional<bool> muted = false;
        bool writable = true;
        int volumeWrites = 0;
        int muteWrites = 0;
    };

    std::optional<AudioDeviceId> defaultOutput() override { return defaultDevice; }
    std::optional<AudioDeviceId> builtInSpeakers() override { return speakers; }
    // Indexing the map creates a default entry for an unknown device, so even a read leaves a
    // trace. A test can check an empty map to prove that no device was asked.
    std::optional<float> readVolume(const AudioDeviceId& device) override { return outputs[device].volume; }
    bool writeVolume(const AudioDeviceId& device, float volume) override
    {
        auto& output = outputs[device];
        if (!output.writable)
            return false;
        ++output.volumeWrites;
        // An accepted write also makes an unreadable volume readable from then on.
        output.volume = volume;
        return true;
    }
    std::optional<bool> readMute(const AudioDeviceId& device) override { return outputs[device].muted; }
    bool writeMute(const AudioDeviceId& device, bool muted) override
    {
        auto& output = outputs[device];
        // An output whose mute cannot be read refuses mute writes too, while its volume may still
        // be writable.
        if (!output.muted)
            return false;
        ++output.muteWrites;
        output.muted = muted;
        return true;
    }

    std::optional<AudioDeviceId> defaultDevice = AudioDeviceId("headphones");
    std::optional<AudioDeviceId> speakers = AudioDeviceId("speakers");
    std::map<AudioDeviceId, Output> outputs;
};

class VolumeControllerTest : public ::testing::Test {
protected:
    // Declared before the controller, which is built from it; members are initialized in
    // declaration order.
    FakeOutputVolumes outputs;
    VolumeController guard{outputs};
};

} // namespace

TEST_F(VolumeControllerTest, AlarmOutputsAreTheDefaultThenTheSpeakersEachOnce)
{
    EXPECT_EQ(guard.alarmOutputs(), (std::vector<AudioDeviceId>{"headphones", "speakers"}));
    // When the default output is the speakers themselves, they must appear once, or they would be
    // saved and raised twice.
    outputs.defaultDevice = "speakers";
    EXPECT_EQ(guard.alarmOutputs(), (std::vector<AudioDeviceId>{"speakers"}));
    outputs.speakers.reset();
    outputs.defaultDevice.reset();
    EXPECT_TRUE(guard.alarmOutputs().empty());
    EXPECT_TRUE(guard.enforceAudibleEverywhere(0.6f, true).empty());
    guard.holdAudible(0.6f, true);
    // With no outputs, neither enforce nor hold may touch a device; a single read would have added
    // an entry.
    EXPECT_TRUE(outputs.outputs.empty());
}

TEST_F(VolumeControllerTest, EnforceRaisesToTheFloorAndSavesWhatWasThere)
{
    // Only volume and mute are given here; the output stays writable and its counters start at
    // zero.
    outputs.outputs["headphones"] = {0.3f, true};
    outputs.outputs["speakers"] = {std::nullopt, std::nullopt};
    const auto saved = guard.enforceAudibleEverywhere(0.6f, true);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (SavedVolume{"headphones", 0.3f, true}));
    // The unreadable volume is saved as absent, but the unreadable mute is saved as false, so
    // restore has no mute to put back.
    EXPECT_EQ(saved[1], (SavedVolume{"speakers", std::nullopt, false}));
    EXPECT_EQ(outputs.outputs["headphones"].volume, 0.6f);
    EXPECT_EQ(outputs.outputs["headphones"].muted, false);
    // An unreadable volume is raised at the start of a ring...
    EXPECT_EQ(outputs.outputs["speakers"].volume, 0.6f);

    // ...but left alone while the ring is held.
    outputs.outputs["speakers"].volume.reset();
    // A volume 0.005 under the floor counts as reached and is left alone. At 0.58, which is 0.02
    // under, it is raised again.
    outputs.outputs["headphones"].volume = 0.595f;
    guard.holdAudible(0.6f, true);
    EXPECT_EQ(outputs.outputs["headphones"].volume, 0.595f);
    EXPECT_FALSE(outputs.outputs["speakers"].volume.has_value());
    outputs.outputs["headphones"].volume = 0.58f;
    outputs.outputs["headphones"].muted = true;
    guard.holdAudible(0.6f, true);
    EXPECT_EQ(outputs.outputs["headphones"].volume, 0.6f);
    EXPECT_EQ(outputs.outputs["headphones"].muted, false);

    // Restore mutes again what was muted and puts the old volume back; an
    // unreadable saved volume is left as it is.
    guard.restore(saved);
    EXPECT_EQ(outputs.outputs["headphones"].volume, 0.3f);
    EXPECT_EQ(outputs.outputs["headphones"].muted, true);
    EXPECT_FALSE(outputs.outputs["speakers"].volume.has_value());
}

TEST_F(VolumeControllerTest, FloorZeroOnlyUnmutesAndAbsentFloorOnlyUnmutesWhileHeld)
{
    outputs.outputs["headphones"] = {0.2f, true};
    const auto saved = guard.enforceAudibleEverywhere(0.0f, true);
    EXPECT_TRUE(saved[0].muted);
    // 0.2 is already above a floor of zero, so no volume write may happen, not even one with the
    // same value.
    EXPECT_EQ(outputs.outputs["headphones"].volumeWrites, 0);
    EXPECT_EQ(outputs.outputs["headphones"].muted, false);

    outputs.outputs["headphones"].muted = true;
    // An absent floor skips the volume altogether but still undoes the mute.
    guard.holdAudible(std::nullopt, true);
    EXPECT_EQ(outputs.outputs["headphones"].muted, false);
    EXPECT_EQ(outputs.outputs["headphones"].volumeWrites, 0);
    // Without unmute a muted output stays muted.
    outputs.outputs["headphones"].muted = true;
    guard.holdAudible(0.5f, false);
    EXPECT_EQ(outputs.outputs["headphones"].muted, true);
    EXPECT_EQ(outputs.outputs["headphones"].volume, 0.5f);
}

TEST_F(VolumeControllerTest, DefaultOutputVolumeReadAndClampedWrite)
{
    outputs.outputs["headphones"] = {0.4f, false};
    EXPECT_EQ(guard.currentVolume(), 0.4f);
    EXPECT_TRUE(guard.setVolume(1.4f));
    // A request of 1.4 is clamped to 1.0 before it is written.
    EXPECT_EQ(outputs.outputs["headphones"].volume, 1.0f);
    outputs.outputs["headphones"].writable = false;
    // The result tells whether the write took effect: false for a fixed output and also when there
    // is no default output.
    EXPECT_FALSE(guard.setVolume(0.5f));
    outputs.defaultDevice.reset();
    EXPECT_FALSE(guard.setVolume(0.5f));
    EXPECT_EQ(guard.currentVolume(), std::nullopt);
}
