/*
 * Converts between an AudioBuffer's separate left and right channels and the bytes of an
 * interleaved float WAVE file. write() checks the size, encodes the whole file in memory and then
 * stores it; read() loads the whole file and passes it to decode(), which checks the header before
 * it touches any samples. Numbers are assembled byte by byte, so the stored order does not depend
 * on the machine's.
 */
#include "core/sound/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace quellora::WavFile {

namespace {

constexpr std::uint16_t formatIeeeFloat = 3;
constexpr std::uint16_t channels = 2;
constexpr std::uint16_t bitsPerSample = 32;
// One frame is 2 * 32 / 8 = 8 bytes.
constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;

// Lowest byte first, as RIFF requires: 44100, or 0x0000AC44, is stored as 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// The array of 5 takes a four-letter literal with its terminating zero, which is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at)
{
    // Each byte is widened to unsigned before shifting, because a byte of 128 or more shifted by
    // 24 would not fit a signed int. The caller must have checked that at + 3 is inside the data.
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8
           | static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}
std::uint16_t get16(const std::vector<std::uint8_t>& in, std::size_t at)
{
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}
bool tagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag)
{
    return in.size() >= at + 4 && std::memcmp(in.data() + at, tag, 4) == 0;
}

} // namespace

std::vector<std::uint8_t> encode(const AudioBuffer& buffer)
{
    // The frame count and byte sizes are 32-bit here, so the caller must keep within the limit
    // that write() checks.
    const auto frames = static_cast<std::uint32_t>(buffer.frames());
    const std::uint32_t dataBytes = frames * blockAlign;
    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: one frame gives 50 + 8 = 58 in a file
    // of 66 bytes.
    put32(out, static_cast<std::uint32_t>(headerBytes - 8) + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // 16 bytes of basic format fields plus the 2-byte extension length, written below as 0.
    put32(out, 18);
    put16(out, formatIeeeFloat);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(sampleRateHz));
    put32(out, static_cast<std::uint32_t>(sampleRateHz) * blockAlign);
    put16(out, blockAlign);
    put16(out, bitsPerSample);
    put16(out, 0);
    putTag(out, "fact");
    put32(out, 4);
    put32(out, frames);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        for (const float sample : {buffer.left[i], buffer.right[i]}) {
            std::uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            put32(out, bits);
        }
    }
    return out;
}

Status write(const AudioBuffer& buffer, const std::string& path)
{
    // Keeps the sizes in encode() from wrapping: with 8-byte frames and 58 header bytes the limit
    // is 536870904 frames.
    if (buffer.frames() > (std::numeric_limits<std::uint32_t>::max() - headerBytes) / blockAlign)
        return Status::failure("too many frames for a WAVE file: " + path);
    const auto bytes = encode(buffer);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return Status::failure(path + ": " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a late failure
    // such as a full disk.
    file.close();
    if (!file)
        return Status::failure(path + ": write failed");
    return Status::success();
}

Result<AudioBuffer> decode(const std::vector<std::uint8_t>& bytes)
{
    // The minimum of 58 bytes also makes the fixed-offset reads below, which reach byte 35, stay
    // inside the data.
    if (bytes.size() < headerBytes || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE") || !tagAt(bytes, 12, "fmt "))
        return Result<AudioBuffer>::failure("not a WAVE file");
    if (get16(bytes, 20) != formatIeeeFloat || get16(bytes, 22) != channels
        || get32(bytes, 24) != static_cast<std::uint32_t>(sampleRateHz) || get16(bytes, 34) != bitsPerSample)
        return Result<AudioBuffer>::failure("not 32-bit float stereo at 44100 Hz");
    // Walk the chunks after "fmt " to "data".
    std::size_t at = 20 + get32(bytes, 16);
    // Each step skips an 8-byte chunk header and its contents. In a file from encode() the walk
    // goes from "fact" at 38 to "data" at 50, so samples start at 58.
    while (at + 8 <= bytes.size() && !tagAt(bytes, at, "data"))
        at += 8 + get32(bytes, at + 4);
    if (at + 8 > bytes.size())
        return Result<AudioBuffer>::failure("no data chunk");
    const std::size_t dataBytes = get32(bytes, at + 4);
    const std::size_t start = at + 8;
    // Compared by subtraction, which can't go below zero because the check above ensured start is
    // within the data.
    if (dataBytes > bytes.size() - start)
        return Result<AudioBuffer>::failure("truncated data chunk");
    AudioBuffer buffer;
    // Bytes left over after the last whole frame are ignored.
    const std::size_t frames = dataBytes / blockAlign;
    buffer.left.resize(frames);
    buffer.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::uint32_t left = get32(bytes, start + i * blockAlign);
        std::uint32_t right = get32(bytes, start + i * blockAlign + 4);
        std::memcpy(&buffer.left[i], &left, sizeof left);
        std::memcpy(&buffer.right[i], &right, sizeof right);
    }
    return buffer;
}

Result<AudioBuffer> read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Result<AudioBuffer>::failure(path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

} // namespace quellora::WavFile
