#pragma once

#include "core/sound/AudioBuffer.h"
#include "core/util/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quellora::WavFile {

// A WAVE file of 32-bit float samples, two interleaved channels at 44.1 kHz:
// RIFF header, an 18-byte "fmt " chunk (format 3, IEEE float), a "fact" chunk
// with the frame count, then "data".
inline constexpr std::size_t headerBytes = 58;

std::vector<std::uint8_t> encode(const AudioBuffer& buffer);

// Writes the file in one go; a failure names the path and the reason.
Status write(const AudioBuffer& buffer, const std::string& path);

// Reads back a file of exactly this layout (the program's own files).
Result<AudioBuffer> decode(const std::vector<std::uint8_t>& bytes);
Result<AudioBuffer> read(const std::string& path);

} // namespace quellora::WavFile
