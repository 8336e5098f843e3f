/*
 * Runs the self test's system and ring group on fakes for the idle time, the mixer and the audio
 * outputs, and once on the machine's real sound server. Most runs collect pairs of description and
 * result and compare them in order with one full list, from which the lines a machine can't give
 * are erased first. The mixer fake and the outputs fake each keep their own default device and
 * speakers, so a test that changes the machine has to change both, or just one when the two are
 * meant to disagree.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/selftest/SelfTestReport.h"
#include "core/sound/OutputVolumeControl.h"
#include "platform/sound/LazyOutputVolume.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/SoundServerModule.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeAudioOutputs.h"
#include "support/fakes/FakeIdleTime.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quellora::app::selftest {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

// The system mixer as a fake: reads what it is given and keeps what is written.
class FakeOutputVolume final : public OutputVolumeControl {
public:
    std::optional<AudioDeviceId> defaultOutput() override { return defaultDevice; }
    std::optional<AudioDeviceId> builtInSpeakers() override { return speakers; }
    std::optional<float> readVolume(const AudioDeviceId& device) override
    {
        // A device without an entry has no readable volume, which is different from a volume of
        // zero.
        const auto found = volumes.find(device);
        return found == volumes.end() ? std::nullopt : std::optional<float>(found->second);
    }
    bool writeVolume(const AudioDeviceId& device, float volume) override
    {
        ++volumeWrites;
        // Also creates the entry when the device had none, so a write to an unexpected device
        // succeeds and stays visible in the map.
        volumes[device] = volume;
        return true;
    }
    std::optional<bool> readMute(const AudioDeviceId&) override { return false; }
    bool writeMute(const AudioDeviceId&, bool) override
    {
        // The attempt is counted although it is refused, so a test can tell that muting was tried.
        ++muteWrites;
        return false;
    }

    std::optional<AudioDeviceId> defaultDevice = AudioDeviceId("external");
    std::optional<AudioDeviceId> speakers = AudioDeviceId("speakers");
    std::map<AudioDeviceId, float> volumes{{"external", 0.4f}, {"speakers", 0.7f}};
    int volumeWrites = 0;
    int muteWrites = 0;
};

// Every line of steps 18 to 27, in order, on a machine with built-in speakers.
const std::vector<std::string> systemDescriptions = {
    "evolution flickers speed up",
    "evolution flickers stay before the flash",
    "evolution music matches the picture",
    "keyboard/mouse idle time is readable",
    "system volume is readable",
    "system volume can be set (to its current level)",
    "a feature idea opens a mail to the support address with its subject",
    "an alarm saved before prayer time still reads, without it",
    "after prayer time the reminders grow softly for two minutes before the alarm comes back",
    "the prayer lines are many, short, unique and without long dashes",
    "a prayer shows three lines, the day's first, never the same twice, and each prayer its own",
    "each third of the prayer opens with its line, then only the light is left",
    "prayer time shows the minutes and seconds left",
    "an update must be our app, from our team, notarized",
    "the relaunch quotes the app's path",
    "an app copy in Downloads or on a disk image is never replaced in place",
    "a thrown companion ricochets and settles on the floor, inside the window",
    "a gentle drop lands after one small hop at most",
    "YouTube links of every form give the video",
    "other links give no video",
    "an alarm plays where the computer's sound goes",
    "an alarm never plays twice on one output",
    "the speakers' twin is bound to the computer's speakers",
    "2 × 2 = 4 is accepted when + was drawn",
    "2 − 2 = 4 is still wrong",
    "27 ÷ 3 = 9 is right, 27 × 3 isn't",
    "every generated symbol round is solvable",
    "a double click doesn't skip the next mission",
    "the last mission solves the ring exactly once",
};
// Both strings must match their entries in the list above letter for letter. std::erase removes by
// equality and does nothing when there is no match, so a reworded entry would silently stay in the
// expected list.
const std::string twinLine = "the speakers' twin is bound to the computer's speakers";
const std::string setVolumeLine = "system volume can be set (to its current level)";

std::vector<std::string> withoutTwin()
{
    // Works on a copy, because the full list is shared by the other tests.
    std::vector<std::string> descriptions = systemDescriptions;
    std::erase(descriptions, twinLine);
    return descriptions;
}

class SystemAndRingChecksTest : public ::testing::Test {
protected:
    // Reads the fakes as they stand at the call, so a test sets them up first and runs the group
    // afterwards. Lines are kept in the order they are reported, which the comparisons rely on.
    Lines run()
    {
        Lines lines;
        systemAndRingChecks(
            [&lines](const std::string& description, bool passed) { lines.emplace_back(description, passed); },
            MachineReadings{idleTime, volume, outputs});
        return lines;
    }

    static std::vector<std::string> descriptions(const Lines& lines)
    {
        std::vector<std::string> result;
        for (const auto& line : lines)
            result.push_back(line.first);
        return result;
    }

    static std::vector<std::string> failed(const Lines& lines)
    {
        std::vector<std::string> result;
        for (const auto& [description, passed] : lines)
            if (!passed)
                result.push_back(description);
        return result;
    }

    // Must stay declared before idleTime, which is built from it: members are initialized in the
    // order of their declaration.
    testing::VirtualTime time{TimePoint(std::chrono::hours(500000))};
    testing::FakeIdleTime idleTime{time};
    FakeOutputVolume volume;
    testing::FakeAudioOutputs outputs;
};

TEST_F(SystemAndRingChecksTest, EveryCheckPassesInOrderOnAMachineWithSpeakers)
{
    const Lines lines = run();
    EXPECT_EQ(descriptions(lines), systemDescriptions);
    EXPECT_EQ(failed(lines), std::vector<std::string>());
    // The volume is written back at the level it had, mute never; not a
    // stream opened.
    EXPECT_EQ(volume.volumeWrites, 1);
    // Exact comparison of floats holds here because the level written back is the very value that
    // was read, with no arithmetic in between.
    EXPECT_EQ(volume.volumes.at("external"), 0.4f);
    EXPECT_EQ(volume.muteWrites, 0);
    EXPECT_TRUE(outputs.opened.empty());
    EXPECT_EQ(outputs.beeps, 0);
}

TEST_F(SystemAndRingChecksTest, WithoutBuiltInSpeakersTheTwinLineIsLeftOut)
{
    // The speakers are removed from both fakes, since each answers that question from its own
    // field.
    outputs.speakers.reset();
    volume.speakers.reset();
    const Lines lines = run();
    EXPECT_EQ(descriptions(lines), withoutTwin());
    EXPECT_EQ(failed(lines), std::vector<std::string>());
}

TEST_F(SystemAndRingChecksTest, AMachineWithoutReadingsFailsOnlyItsReadings)
{
    idleTime.available = false;
    volume.volumes.clear();
    volume.defaultDevice.reset();
    volume.speakers.reset();
    outputs.defaultDevice.reset();
    outputs.speakers.reset();
    const Lines lines = run();
    std::vector<std::string> expected = withoutTwin();
    // The two readings are printed as failed, but the line about setting the volume isn't printed
    // at all, so it has to leave the expected list. With no default output on either side, the
    // line about where an alarm plays still passes.
    std::erase(expected, setVolumeLine);
    EXPECT_EQ(descriptions(lines), expected) << "no volume to write back";
    EXPECT_EQ(failed(lines),
              (std::vector<std::string>{"keyboard/mouse idle time is readable", "system volume is readable"}));
}

TEST_F(SystemAndRingChecksTest, AnAlarmOutputElsewhereThanTheSoundPrintsItsFailingLine)
{
    // The mixer and the sound server disagree on where the sound goes.
    volume.defaultDevice = "hdmi";
    // The new default gets a volume of its own, so the volume lines keep passing and the
    // disagreement about the output is the single failure counted below.
    volume.volumes["hdmi"] = 0.5f;
    std::ostringstream out;
    // Goes through the real report instead of collected pairs, so the printed marks and the
    // summary are covered too.
    quellora::selftest::SelfTestReport report(out);
    systemAndRingChecks(report.printer(), MachineReadings{idleTime, volume, outputs});
    report.printSummary();
    // The newlines on both sides make the search match a whole line, not a part of a longer one.
    EXPECT_NE(out.str().find("\n❌ an alarm plays where the computer's sound goes\n"), std::string::npos) << out.str();
    EXPECT_EQ(report.failures(), 1);
    EXPECT_TRUE(out.str().ends_with("\n\n1 check(s) failed.\n")) << out.str();
}

// The real sound server of the test run (or of this machine): its outputs and
// volume are read through the program's own backends and left as they were.
TEST(SelfTestOnThisMachine, SoundReadingsComeFromTheSoundServerAndChangeNothing)
{
    // Through the sound server's module, as the program reads them.
    platform::SoundServerModule server;
    // Volume and outputs are built on the same server object, which is declared before them and
    // therefore destroyed after them.
    platform::LazyOutputVolume volume(server);
    platform::LazySoundOutputs outputs(server);
    const auto defaultOutput = outputs.defaultOutput();
    if (!defaultOutput)
        GTEST_SKIP() << "no sound server answers here";
    const auto speakers = outputs.builtInSpeakers();
    // Empty optionals mean that a value couldn't be read, and two empty ones compare equal. A
    // device that stays unreadable before and after the run therefore counts as unchanged.
    struct Reading {
        std::optional<float> volume;
        std::optional<bool> muted;
        bool operator==(const Reading&) const = default;
    };
    const auto read = [&](const std::optional<AudioDeviceId>& device) {
        // A missing device gives an empty Reading, so machines without built-in speakers need no
        // branch of their own in the final comparison.
        return device ? Reading{volume.readVolume(*device), volume.readMute(*device)} : Reading{};
    };
    // Both readings must be taken before the group runs, since they are the baseline for the last
    // two expectations.
    const Reading defaultBefore = read(defaultOutput);
    const Reading speakersBefore = read(speakers);
    testing::VirtualTime time{TimePoint(std::chrono::hours(500000))};
    testing::FakeIdleTime idleTime(time);

    Lines lines;
    systemAndRingChecks(
        [&lines](const std::string& description, bool passed) { lines.emplace_back(description, passed); },
        MachineReadings{idleTime, volume, outputs});

    // A server without a default output has no volume to read; the test
    // run's own server always has one, and built-in speakers too.
    const bool volumeReadable = defaultBefore.volume.has_value();
    std::vector<std::string> expected = speakers ? systemDescriptions : withoutTwin();
    if (!volumeReadable)
        std::erase(expected, setVolumeLine);
    std::vector<std::string> printed;
    for (const auto& [description, passed] : lines) {
        printed.push_back(description);
        // Only the two volume lines may depend on the machine; for the others the bracket is true
        // and they must pass. With an unreadable volume the bracket is false for "system volume is
        // readable", so that line is expected to have failed.
        EXPECT_EQ(passed,
                  (description != "system volume is readable" && description != setVolumeLine) || volumeReadable)
            << description;
    }
    EXPECT_EQ(printed, expected);
    EXPECT_TRUE(read(defaultOutput) == defaultBefore);
    EXPECT_TRUE(read(speakers) == speakersBefore);
}

} // namespace
} // namespace quellora::app::selftest
