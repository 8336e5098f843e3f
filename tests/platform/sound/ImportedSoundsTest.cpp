/*
 * Imports generated and fixture sound files into a temporary folder, then checks what is stored,
 * refused, cleaned up and played. The tests use the real FFmpeg decoder and real files, so limits
 * and error messages are checked through the same calls an import makes. The fixture gives each
 * test its own folder tree and decoder, and its failure helper also checks that a refused file
 * leaves the sound folder empty. The last tests turn to the decoder itself: changing stream
 * formats, early stopping and peak memory.
 */
#include "core/model/AlarmSound.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "platform/sound/FfmpegAudioDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quellora;
namespace fs = std::filesystem;
namespace library = quellora::ManagedSoundLibrary;

namespace {

// A PCM WAVE file: `frames` frames of a quiet square wave, then `padding`
// extra bytes after the data chunk (to reach an exact file size).
void writePcmWav(const fs::path& path, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                 std::uint64_t frames, std::uint64_t padding = 0)
{
    // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4.
    const std::uint32_t blockAlign = channels * bits / 8u;
    // The WAVE size fields are 32 bits wide, so `frames * blockAlign` has to stay below 4 GiB; a
    // larger product would be cut off here without notice.
    const auto dataBytes = static_cast<std::uint32_t>(frames * blockAlign);
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory. WAVE fields are little-endian,
    // so the header is right only on a little-endian machine.
    const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
    // header, then the data. Padding is in neither size field.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long, and the format tag 1 after it means uncompressed PCM.
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * blockAlign);
    put16(static_cast<std::uint16_t>(blockAlign));
    put16(bits);
    out.write("data", 4);
    put32(dataBytes);
    // One block is written over and over. Its pattern repeats every 128 bytes, which divides 1 MiB
    // evenly, so the wave runs on unbroken from block to block.
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(((i / 64) % 2) ? 0x30 : 0x50);
    std::uint64_t left = dataBytes + padding;
    while (left > 0) {
        const auto chunk = static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size()));
        out.write(block.data(), chunk);
        left -= static_cast<std::uint64_t>(chunk);
    }
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception. Failed imports rely on this, as the sound folder may not have been created by
    // then.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

class ImportedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps tests that run at the same time out of each other's folders.
        std::random_device random;
        root = fs::temp_directory_path() / ("quellora-sounds-" + std::to_string(random()));
        fs::create_directories(root / "picked");
        // Only the path is set here; the folder is not created, so a successful first import shows
        // that the library creates it.
        sounds = root / "Dovrel" / "Sounds";
    }
    void TearDown() override { fs::remove_all(root); }

    // Imports a file that must be refused and returns the message for the caller to compare. The
    // sound folder must be empty or absent beforehand, since anything left by an earlier import
    // would fail the second check.
    std::string expectFailure(const fs::path& source)
    {
        const auto result = library::importSound(source.string(), sounds.string(), decoder);
        EXPECT_FALSE(result.ok()) << source;
        EXPECT_TRUE(entries(sounds).empty()) << source;
        return result.ok() ? std::string() : result.message();
    }

    fs::path root;
    fs::path sounds;
    platform::FfmpegAudioDecoder decoder;
};

} // namespace

TEST_F(ImportedSoundsTest, ImportStoresACopyUnderANewNameWithTheLowerCaseExtension)
{
    // The content is WAVE in spite of the name, so the import has to judge the file by its content
    // while taking the stored extension from the name.
    const auto source = root / "picked" / "Wake Up.MP3";
    writePcmWav(source, 22050, 1, 16, 22050);
    const auto first = library::importSound(source.string(), sounds.string(), decoder);
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_EQ(first->displayName, "Wake Up");
    // A 36-character identifier followed by the four characters of ".mp3".
    ASSERT_EQ(first->filename.size(), 36u + 4u);
    EXPECT_EQ(first->filename.substr(36), ".mp3");
    // Upper-casing the identifier must change nothing, which proves that it holds no lower-case
    // letters; the extension is put back in lower case before comparing.
    EXPECT_EQ(first->filename, [&] {
        std::string upper = first->filename;
        for (auto& c : upper)
            c = static_cast<char>(c == '.' ? c : std::toupper(static_cast<unsigned char>(c)));
        return upper.substr(0, 36) + ".mp3";
    }());
    EXPECT_EQ(fs::file_size(sounds / first->filename), fs::file_size(source));

    // The same file again gets another name; a file without an extension
    // gets the bare identifier.
    const auto second = library::importSound(source.string(), sounds.string(), decoder);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(second->filename, first->filename);
    const auto bare = root / "picked" / "alarm";
    writePcmWav(bare, 8000, 1, 8, 800);
    const auto third = library::importSound(bare.string(), sounds.string(), decoder);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third->filename.size(), 36u);
    EXPECT_EQ(third->displayName, "alarm");
    EXPECT_EQ(entries(sounds).size(), 3u);
}

TEST_F(ImportedSoundsTest, LengthLimitIsFifteenMinutesExactly)
{
    const auto exact = root / "picked" / "exact.wav";
    // 900 s at 8,000 one-byte frames a second is 7.2 MB, far below the size limit, so only the
    // length can decide.
    writePcmWav(exact, 8000, 1, 8, 900u * 8000u);
    EXPECT_TRUE(library::importSound(exact.string(), sounds.string(), decoder).ok());
    // The accepted copy has to go, or `expectFailure` would find it and fail.
    fs::remove_all(sounds);

    const auto longer = root / "picked" / "longer.wav";
    // 800 more frames are a tenth of a second beyond the limit.
    writePcmWav(longer, 8000, 1, 8, 900u * 8000u + 800u);
    EXPECT_EQ(expectFailure(longer), library::describe(library::ImportError::audioTooLong));
}

TEST_F(ImportedSoundsTest, SizeLimitIsOneHundredMebibytesExactly)
{
    // 16-bit stereo at 44.1 kHz: 104,857,556 bytes of data after the 44-byte
    // header make a file of exactly 104,857,600 bytes (under 10 minutes).
    const auto exact = root / "picked" / "exact.wav";
    writePcmWav(exact, 44100, 2, 16, (104'857'600u - 44u) / 4u);
    // Guards the arithmetic above: were the file a byte off, the test would no longer sit on the
    // limit.
    ASSERT_EQ(fs::file_size(exact), 104'857'600u);
    const auto imported = library::importSound(exact.string(), sounds.string(), decoder);
    ASSERT_TRUE(imported.ok()) << imported.message();
    fs::remove_all(sounds);
    fs::remove(exact);

    const auto larger = root / "picked" / "larger.wav";
    // The sound is the same as before; the one padding byte alone takes the file over the limit.
    writePcmWav(larger, 44100, 2, 16, (104'857'600u - 44u) / 4u, 1);
    ASSERT_EQ(fs::file_size(larger), 104'857'601u);
    EXPECT_EQ(expectFailure(larger), library::describe(library::ImportError::fileTooLarge));
}

TEST_F(ImportedSoundsTest, WhatIsNotAudioOrCannotBeReadLeavesNothingBehind)
{
    const auto text = root / "picked" / "notes.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(text) << "This is not a sound, only a few words of text.\n";
    EXPECT_EQ(expectFailure(text), library::describe(library::ImportError::unreadableAudio));

    const auto empty = root / "picked" / "empty.wav";
    // A well-formed header with no frames: a file that opens as a sound but holds none counts as
    // unreadable too.
    writePcmWav(empty, 44100, 2, 16, 0);
    EXPECT_EQ(expectFailure(empty), library::describe(library::ImportError::unreadableAudio));

    // A file that is not there: the system's own reason.
    const auto missing = expectFailure(root / "picked" / "gone.wav");
    EXPECT_NE(missing, library::describe(library::ImportError::unreadableAudio));
    EXPECT_FALSE(missing.empty());
}

// A playlist or a list of files is no sound, whatever its name says: opened
// as one, it would read the files it names instead.
TEST_F(ImportedSoundsTest, PlaylistsAndFileListsNamedAsSoundsAreRefused)
{
    // Real sounds for the lists to name; each reads as one on its own.
    writePcmWav(root / "picked" / "real.wav", 22050, 1, 16, 22050);
    const fs::path segment = root / "picked" / "real.ogg";
    fs::copy_file(QUELLORA_FIXTURES_DIR "/sound/stereo-mono-stereo.ogg", segment);
    // Shows that the named sounds are readable, so a refusal below can only be due to the lists
    // themselves.
    ASSERT_TRUE(decoder.probe((root / "picked" / "real.wav").string()).ok());
    ASSERT_TRUE(decoder.probe(segment.string()).ok());
    // The first list names its sound relative to its own folder, the second by full path, so both
    // would lead to a real file if followed.
    const std::pair<const char*, std::string> lists[] = {
        {"concat.mp3", "ffconcat version 1.0\nfile 'real.wav'\n"},
        {"playlist.mp3", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                         "#EXTINF:1.0,\n"
                             + segment.string() + "\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& [name, text] : lists) {
        const auto source = root / "picked" / name;
        std::ofstream(source) << text;
        EXPECT_EQ(expectFailure(source), library::describe(library::ImportError::unreadableAudio)) << name;
        // The decoder must refuse the list on its own too, for callers that do not go through an
        // import.
        EXPECT_FALSE(decoder.decode(source.string()).ok()) << name;
    }
}

TEST_F(ImportedSoundsTest, StoredNamesMustBeOnePlainFileName)
{
    // The explicit length 3 keeps the NUL byte inside the last name; without it the string would
    // end at "a", a valid name.
    for (const std::string& name : {std::string(), std::string("a/b"), std::string("../x"), std::string("."),
                                    std::string(".."), std::string("/etc/passwd"), std::string("a\0b", 3)})
        EXPECT_EQ(library::pathFor(name, "/data/Sounds"), std::nullopt) << name;
    EXPECT_EQ(library::pathFor("ABC.m4a", "/data/Sounds"), "/data/Sounds/ABC.m4a");
    // Leading dots alone are no reason to refuse: "." and ".." are special only as whole names.
    EXPECT_EQ(library::pathFor("..x", "/data/Sounds"), "/data/Sounds/..x");
}

TEST_F(ImportedSoundsTest, CleanupRemovesUnreferencedEntriesButNeverFollowsALink)
{
    fs::create_directories(sounds / "folder");
    for (const auto* name : {"keep.wav", "drop.wav", ".hidden", "folder/inner.wav"})
        std::ofstream(sounds / name) << "x";
    const auto outside = root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "precious.txt") << "x";
    fs::create_directory_symlink(outside, sounds / "link");

    // The subfolder goes with its contents and the link goes as an entry, while its target stays.
    // Names that start with a dot are kept though nothing refers to them.
    library::removeUnreferencedFiles({"keep.wav"}, sounds.string());
    EXPECT_EQ(entries(sounds), (std::vector<std::string>{".hidden", "keep.wav"}));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));

    library::removeUnreferencedFiles({}, sounds.string());
    EXPECT_EQ(entries(sounds), (std::vector<std::string>{".hidden"}));
    library::removeUnreferencedFiles({}, (root / "nowhere").string()); // no folder: no error
}

TEST_F(ImportedSoundsTest, CustomSoundsPlayTheirFileOrElseTheRadarTone)
{
    fs::create_directories(sounds);
    writePcmWav(sounds / "MINE.wav", 22050, 1, 16, 22050);
    LibraryAlarmSoundBuffers buffers(decoder, sounds.string());

    AlarmSound sound;
    sound.kind = AlarmSound::Kind::custom;
    sound.managedFilename = "MINE.wav";
    const auto mine = buffers.makeBuffer(sound);
    // The tolerance of 64 frames, about 1.5 ms, leaves room for the resampler's edges.
    ASSERT_NE(mine, nullptr);
    // One second at 22.05 kHz becomes one second at 44.1 kHz, both channels.
    EXPECT_NEAR(static_cast<double>(mine->frames()), 44100.0, 64.0);
    EXPECT_EQ(mine->left, mine->right);

    // The radar tone's length serves as its fingerprint: about 0.8 s, clearly different from the
    // one-second file and from the classic tone below.
    constexpr std::size_t radarFrames = 35279;
    // In turn: no name, a plain name without a file, and two names that are not plain file names.
    // Each must still yield a buffer, so an alarm is never left without sound.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>(), std::optional<std::string>("GONE.wav"),
          std::optional<std::string>("../MINE.wav"), std::optional<std::string>("..")}) {
        sound.managedFilename = name;
        EXPECT_EQ(buffers.makeBuffer(sound)->frames(), radarFrames);
    }
    // The picked file's own path is never played.
    sound.managedFilename.reset();
    // The path leads to a file that does play, so the fallback cannot be put down to a missing
    // file.
    sound.customPath = (sounds / "MINE.wav").string();
    EXPECT_EQ(buffers.makeBuffer(sound)->frames(), radarFrames);

    AlarmSound classic;
    classic.tone = SynthTone::classic;
    EXPECT_EQ(buffers.makeBuffer(classic)->frames(), 37044u);
}

TEST_F(ImportedSoundsTest, AStreamThatChangesRateAndChannelsMidwayDecodesWhole)
{
    // Three chained parts: 1 s stereo at 44.1 kHz, 1 s mono at 22.05 kHz,
    // 1 s stereo at 44.1 kHz.
    const auto decoded = decoder.decode(QUELLORA_FIXTURES_DIR "/sound/stereo-mono-stereo.ogg");
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    // About 132,300 frames, give or take 2,205. Stopping at the first change would give about
    // 44,100, and leaving the middle part at its own rate about 110,250.
    EXPECT_NEAR(static_cast<double>(decoded->frames()), 3.0 * 44100.0, 0.05 * 44100.0);
    EXPECT_EQ(decoded->left.size(), decoded->right.size());
}

TEST_F(ImportedSoundsTest, LengthIsLearntWithoutReadingFarPastTheLimit)
{
    // 2,000 s: the probe tells it is too long, without counting it all.
    const auto source = root / "picked" / "long.wav";
    writePcmWav(source, 8000, 1, 8, 2000u * 8000u);
    const auto info = decoder.probe(source.string());
    ASSERT_TRUE(info.ok()) << info.message();
    // The probe succeeds with a count that lies past the limit but short of the true 2,000 s. For
    // such files `frames` therefore only tells that the sound is too long, not how long it is.
    EXPECT_GT(static_cast<double>(info->frames) / info->sampleRate, library::maxSeconds);
    EXPECT_LT(static_cast<double>(info->frames) / info->sampleRate, 1000.0);
    EXPECT_EQ(expectFailure(source), library::describe(library::ImportError::audioTooLong));
}

TEST_F(ImportedSoundsTest, AHugeRateRatioNeverTakesMoreRoomThanTheLongestSound)
{
    // One frame a second: each small packet of the file would become
    // millions of frames at 44.1 kHz. Decoded in a child, whose peak memory
    // is measured alone.
    const auto source = root / "picked" / "slow.wav";
    // 40,000 frames at 1 Hz last 40,000 s; at 44.1 kHz they would be 1,764,000,000 frames, or some
    // 14 GB as two float channels.
    writePcmWav(source, 1, 1, 8, 40000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto decoded = decoder.decode(source.string());
        // `_exit` ends the child at once, without the test framework's reporting or this fixture's
        // `TearDown`, which would delete the parent's folder. Exit code 0 means the file was
        // refused.
        _exit(decoded.ok() ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    // `wait4` reports the usage of this one child, so memory used by earlier tests in the parent's
    // own decoding does not count as such.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    // A child killed by a signal, for example when memory runs out, fails here. Below, `ru_maxrss`
    // is in kilobytes on Linux, hence the division by 1024.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "far longer than a stored sound, yet decoded";
    // The longest sound (15 minutes of two float channels) is about 320 MB.
    EXPECT_LT(usage.ru_maxrss / 1024, 700) << "peak MB";
}
