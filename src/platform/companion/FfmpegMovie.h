#pragma once

#include "platform/companion/MovieEncoder.h"

namespace quellora::platform {

// The movie encoder and reader on FFmpeg's libraries: libswscale turns the
// frames into YUV 4:2:0, libavcodec encodes H.264 (x264 when present) and
// AAC, libavformat muxes them straight into the MP4 and reads movies back.
class FfmpegMovieTools final : public MovieTools {
public:
    FfmpegMovieTools();
    std::unique_ptr<MovieEncoder> createEncoder() override;
    Result<MovieFacts> inspect(const std::string& path) override;
};

} // namespace quellora::platform
