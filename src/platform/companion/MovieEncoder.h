#pragma once

#include "core/sound/AudioBuffer.h"
#include "core/util/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quellora::platform {

// The picture and sound of a movie to write.
struct MovieFormat {
    // The frames as handed in: 32-bit BGRA, opaque.
    int sourceWidth = 0;
    int sourceHeight = 0;
    // The movie's own picture; the frames are scaled to it. Both even.
    int width = 0;
    int height = 0;
    int framesPerSecond = 30;
    std::int64_t videoBitRate = 0;
    // Holds the rate's peaks down too, for a movie that must fit a byte limit.
    bool strictRate = false;
    std::int64_t audioBitRate = 128'000;
};

// Writes an MP4 movie of H.264 video and, when given a sound, AAC audio,
// muxed as the frames come in. Every step reports its failure; a movie whose
// writing failed is incomplete and should be removed by the caller.
class MovieEncoder {
public:
    virtual ~MovieEncoder() = default;

    // Starts the file. `sound` (44.1 kHz stereo) is cut to the length of the
    // picture, or ends early when shorter; empty for a silent movie.
    virtual Status open(const std::string& path, const MovieFormat& format, AudioBuffer sound) = 0;
    // The next frame in order, its rows `bytesPerLine` apart.
    virtual Status addFrame(const std::uint8_t* pixels, int bytesPerLine) = 0;
    // Flushes the encoders and completes the file.
    virtual Status finish() = 0;
};

// What a written movie holds, as read back from the file.
struct MovieFacts {
    int videoStreams = 0;
    int audioStreams = 0;
    std::string videoCodec;       // e.g. "h264"
    std::string audioCodec;       // e.g. "aac"
    std::int64_t videoFrames = 0; // counted packet by packet
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;
    double videoSeconds = 0;
    int sampleRate = 0;
    int channels = 0;
    double audioSeconds = 0;
};

// What the movie module offers.
class MovieTools {
public:
    virtual ~MovieTools() = default;
    virtual std::unique_ptr<MovieEncoder> createEncoder() = 0;
    virtual Result<MovieFacts> inspect(const std::string& path) = 0;
};

} // namespace quellora::platform
