// The movie encoder lives in the FFmpeg module beside the sound decoder: only
// the offline render of the evolution loads it.
#include "platform/companion/FfmpegMovie.h"
#include "platform/companion/MovieModule.h"

extern "C" __attribute__((visibility("default"))) quellora::platform::MovieTools* quellora_create_movie_tools()
{
    return new quellora::platform::FfmpegMovieTools();
}
