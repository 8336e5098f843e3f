/*
 * Checks that the decoder stays unloaded until a file is first read, and that reads fail with a
 * message when no module can be loaded. A short generated WAVE file serves both tests.
 */
#include "platform/sound/LazyAudioDecoder.h"
#include "core/sound/WavFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace quellora::platform {
namespace {

std::string writeTone(const QTemporaryDir& folder)
{
    AudioBuffer buffer;
    // 4,410 frames, a tenth of a second at 44.1 kHz; the left channel is a sawtooth, the right
    // silent.
    for (int i = 0; i < 4410; ++i) {
        buffer.left.push_back(static_cast<float>(i % 100) / 100.0f);
        buffer.right.push_back(0.0f);
    }
    const std::string path = folder.filePath(QStringLiteral("tone.wav")).toStdString();
    // `ASSERT_TRUE` cannot be used in a function that returns a value.
    EXPECT_TRUE(WavFile::write(buffer, path));
    return path;
}

TEST(LazyAudioDecoderTest, LoadsTheDecoderModuleOnTheFirstFileOnly)
{
    QTemporaryDir folder;
    const std::string tone = writeTone(folder);
    LazyAudioDecoder decoder({QUELLORA_BINARY_DIR "/lib/" + std::string(LazyAudioDecoder::moduleFileName)});
    EXPECT_FALSE(decoder.loaded()) << "nothing is loaded before a file needs it";
    auto decoded = decoder.decode(tone);
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_TRUE(decoder.loaded());
    EXPECT_EQ(decoded->frames(), 4410u);
    auto info = decoder.probe(tone);
    ASSERT_TRUE(info) << info.message();
}

TEST(LazyAudioDecoderTest, AMissingModuleMakesEveryReadFailPlainly)
{
    QTemporaryDir folder;
    const std::string tone = writeTone(folder);
    const std::string bogus = folder.filePath(QStringLiteral("libquellora_ffmpeg.so")).toStdString();
    std::ofstream(bogus) << "not a library";
    // Two different failures: the first candidate does not exist, the second exists but is no
    // library.
    LazyAudioDecoder decoder({folder.filePath(QStringLiteral("absent.so")).toStdString(), bogus});
    auto decoded = decoder.decode(tone);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.message().find("module"), std::string::npos) << decoded.message();
    EXPECT_FALSE(decoder.probe(tone));
    // Failed attempts must not leave the decoder looking loaded.
    EXPECT_FALSE(decoder.loaded());
}

} // namespace
} // namespace quellora::platform
