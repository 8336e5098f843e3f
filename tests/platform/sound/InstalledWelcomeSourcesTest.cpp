// The welcome sound as installed: the first source that is really there
// wins, and only the effect sound is subject to the sound-effect setting.
#include "platform/sound/InstalledWelcomeSources.h"

#include "core/model/Settings.h"
#include "core/sound/SoundBank.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quellora::platform {
namespace {

// An output whose files a test puts in place; it records what it plays.
class FakeOutput final : public EffectSoundOutput {
public:
    bool play(AppSound sound, float volume) override
    {
        // Refuses before recording, so `heard` lists only sounds that really had a file.
        if (!has(sound))
            return false;
        // `std::to_string` prints a float with six decimals, which is why full volume reads
        // "@1.000000" in the expected lists.
        heard.push_back(std::string(appSoundName(sound)) + "@" + std::to_string(volume));
        return true;
    }
    // Accepts any name, so the last source in line cannot fail in these tests.
    bool playSystemSound(const std::string& name, float volume) override
    {
        heard.push_back("system:" + name + "@" + std::to_string(volume));
        return true;
    }
    bool has(AppSound sound) override { return present.count(sound) > 0; }
    bool playFile(const std::string& path, float volume) override
    {
        // Paths are compared as exact text and the disk is not touched; the caller must build
        // precisely the path that a test has put in the set.
        if (!playableFiles.count(path))
            return false;
        heard.push_back("file:" + path + "@" + std::to_string(volume));
        return true;
    }

    std::set<AppSound> present;
    std::set<std::string> playableFiles;
    std::vector<std::string> heard;
};

TEST(InstalledWelcomeSources, FirstSourceThatIsThereWinsAndOnlyTheEffectFollowsTheSetting)
{
    const std::string folder = "/opt/dovrel/share/dovrel";
    const std::string recording = folder + "/onboarding.mp3";
    // The first two flags say which files exist, the third is the user's setting, and `heard` is
    // the complete list of sounds expected, in order.
    struct Case {
        const char* name;
        bool effectFile;
        bool recordingPlays;
        bool soundEffects;
        std::vector<std::string> heard;
    };
    // In the silent row the recording would play as well. An effect file that is present therefore
    // ends the search even when the setting mutes it, rather than letting the next source step in.
    const std::vector<Case> cases = {
        {"effect file there", true, true, true, {"dov-welcome@1.000000"}},
        {"effect file there, effects off: silent", true, true, false, {}},
        {"no effect file: the recording", false, true, false, {"file:" + recording + "@1.000000"}},
        {"neither: the system sound, effects off or not", false, false, false, {"system:Hero@1.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::VirtualTime time{TimePoint{}};
        FakeOutput output;
        if (c.effectFile)
            output.present.insert(AppSound::welcome);
        if (c.recordingPlays)
            output.playableFiles.insert(recording);
        Settings settings;
        settings.soundEffects = c.soundEffects;
        // The bank gets a function instead of a copy of the settings; it refers to the local
        // `settings`, which must outlive the bank.
        SoundBank bank(output, time, [&settings] { return settings; });
        InstalledWelcomeSources sources(bank, output, folder);
        onboarding::playWelcomeSound(sources);
        EXPECT_EQ(output.heard, c.heard);
    }
}

TEST(InstalledWelcomeSources, ARecordingIsLookedForOnlyInTheProgramsFolder)
{
    testing::VirtualTime time{TimePoint{}};
    FakeOutput output;
    output.playableFiles.insert("/etc/passwd");
    SoundBank bank(output, time, [] { return Settings{}; });
    InstalledWelcomeSources sources(bank, output, "/opt/dovrel/share/dovrel");
    // The first call tries to leave the folder through the resource name, the second through the
    // extension, so both parts need checking.
    EXPECT_FALSE(sources.playResource("../../../etc/passwd", ""));
    EXPECT_FALSE(sources.playResource("onboarding", "mp3/../x"));
    // A false result alone would not show that nothing was played; the empty record does.
    EXPECT_TRUE(output.heard.empty());
}

} // namespace
} // namespace quellora::platform
