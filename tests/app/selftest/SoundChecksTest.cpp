/*
 * Runs the sound group of the self test against a folder of effect sounds and against no folder at
 * all, then compares the captured lines with the expected ones. The fixture writes one WAV file
 * per app sound into a temporary folder, which a test uses whole or damages before it calls
 * soundChecks. The shared list holds the nine rule lines expected with or without a folder; the
 * line about carried sounds comes tenth, only when a folder is passed.
 */
#include "app/selftest/SoundChecks.h"

#include "core/sound/AudioBuffer.h"
#include "core/sound/EffectSoundSynth.h"
#include "core/sound/WavFile.h"

#include "CapturedCheckLines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quellora::app::selftest {
namespace {

const std::vector<std::string> ruleDescriptions{
    "the self test itself is never heard",
    "right answers climb one note at a time and stay at the top after the fifth",
    "a new ring starts again from the bottom note",
    "touched while asleep, the companion answers with a note and a yawn",
    "touched while wilted, it sounds sad",
    "two touches in a row never play the same note",
    "with the voice off, the sounds stay and the companion says nothing",
    "with sounds off, nothing is asked for",
    "sounds and the voice are on unless someone turns them off",
};

// A folder holding every effect sound, written as the build writes them.
class SoundChecksCarriedSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-filled folder.
        ASSERT_TRUE(m_folder.isValid());
        for (const auto sound : EffectSoundSynth::allAppSounds) {
            const auto buffer = AudioBuffer::fromMono(EffectSoundSynth::samples(sound));
            ASSERT_TRUE(buffer);
            ASSERT_TRUE(WavFile::write(*buffer, file(sound)));
        }
    }
    std::string folder() const { return m_folder.path().toStdString(); }
    std::string file(AppSound sound) const { return folder() + "/" + std::string(appSoundName(sound)) + ".wav"; }

private:
    // Deleted with the fixture after each test, so one test's damage never reaches the next.
    QTemporaryDir m_folder;
};

TEST_F(SoundChecksCarriedSounds, TenLinesAllPassingWhenEverySoundIsCarried)
{
    checklines::CapturedCheckLines captured;
    soundChecks(captured.check(), folder());
    auto expected = ruleDescriptions;
    expected.push_back("the app carries every one of its sounds");
    EXPECT_EQ(captured.descriptions(), expected);
    EXPECT_EQ(captured.failed(), std::vector<std::string>{});
}

TEST_F(SoundChecksCarriedSounds, MissingOrUnreadableSoundsAreNamedInTheFailingLine)
{
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file(AppSound::sad))));
    QFile broken(QString::fromStdString(file(AppSound::boop2)));
    // Truncating leaves a four-byte file under the right name: present but unreadable, where the
    // one removed above is missing.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("RIFF");
    broken.close();

    checklines::CapturedCheckLines captured;
    soundChecks(captured.check(), folder());
    // The failing line carries the missing names in its own text, so it no longer equals the plain
    // description and only the count is compared.
    ASSERT_EQ(captured.lines.size(), 10u);
    EXPECT_EQ(captured.failed(),
              std::vector<std::string>{
                  R"(the app carries every one of its sounds (missing: ["dov-boop-2", "dov-voice-sad"]))"});
}

TEST(SoundChecksTest, ABareExecutableLeavesTheCarriedSoundsOut)
{
    checklines::CapturedCheckLines captured;
    soundChecks(captured.check(), std::nullopt);
    EXPECT_EQ(captured.descriptions(), ruleDescriptions);
    EXPECT_EQ(captured.failed(), std::vector<std::string>{});
}

} // namespace
} // namespace quellora::app::selftest
