/*
 * Checks that the sound server module is loaded on the first question and not before, and what its
 * users get when it can't be loaded. Outputs and volume share one SoundServerModule, so a load, or
 * a failure to load, caused by one holds for the other. No sound server is needed: one test names
 * an address where none listens, the other offers no usable module.
 */
#include "platform/sound/SoundServerModule.h"
#include "platform/sound/LazyOutputVolume.h"
#include "platform/sound/LazySoundOutputs.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace quellora::platform {
namespace {

constexpr const char* nowhere = "unix:/nonexistent/quellora/native";

std::vector<std::string> builtModule()
{
    return {QUELLORA_BINARY_DIR "/lib/" + std::string(SoundServerModule::moduleFileName)};
}

TEST(SoundServerModuleTest, LoadsOnTheFirstQuestionAndItsLogReachesTheProgramsLog)
{
    SoundServerModule module(nowhere, builtModule());
    LazySoundOutputs outputs(module);
    LazyOutputVolume volume(module);
    EXPECT_FALSE(module.loaded()) << "nothing is loaded before the sound server is asked";

    testing::LogCapture log;
    // The question loads the module although no server answers: loaded() tells of the library, not
    // of a connection.
    EXPECT_FALSE(outputs.defaultOutput());
    EXPECT_TRUE(module.loaded()) << module.failure();
    // The module's own failure line, written where the program's lines go.
    EXPECT_FALSE(volume.writeVolume("quellora-no-sink", 0.5f));
    EXPECT_EQ(log.count("Dovrel: setting the volume of quellora-no-sink"), 1u) << ::testing::PrintToString(log.lines);
}

TEST(SoundServerModuleTest, AMissingModuleIsAProgramWithoutASoundServer)
{
    QTemporaryDir folder;
    const std::string bogus = folder.filePath(QStringLiteral("libquellora_pulse.so")).toStdString();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a load is tried.
    std::ofstream(bogus) << "not a library";
    // The first path has no file, the second has one that can't be loaded as a library; both must
    // count as missing.
    SoundServerModule module({}, {folder.filePath(QStringLiteral("absent.so")).toStdString(), bogus});
    LazySoundOutputs outputs(module);
    LazyOutputVolume volume(module);

    testing::LogCapture log;
    EXPECT_FALSE(outputs.defaultOutput());
    EXPECT_FALSE(outputs.builtInSpeakers());
    const auto opened = outputs.open(std::nullopt, nullptr);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.message().find("sound server module is missing"), std::string::npos) << opened.message();
    EXPECT_NE(opened.message().find("absent.so"), std::string::npos) << opened.message();
    EXPECT_FALSE(outputs.play(std::nullopt, nullptr));
    EXPECT_FALSE(volume.defaultOutput());
    EXPECT_FALSE(volume.readVolume("any"));
    EXPECT_FALSE(volume.readMute("any"));
    EXPECT_FALSE(volume.writeVolume("any", 0.5f));
    EXPECT_FALSE(volume.writeMute("any", true));
    EXPECT_FALSE(module.loaded());
    // Said once, however often the sound server is asked.
    EXPECT_EQ(log.count("Dovrel: loading the sound server module"), 1u) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
}

} // namespace
} // namespace quellora::platform
