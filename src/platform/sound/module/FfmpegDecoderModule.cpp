// The FFmpeg decoder as a module that the program loads only when a sound
// file needs decoding: FFmpeg and the libraries it pulls in cost the idle
// program many megabytes of memory and start-up time.
#include "platform/sound/FfmpegAudioDecoder.h"
#include "platform/sound/LazyAudioDecoder.h"

extern "C" __attribute__((visibility("default"))) quellora::AudioFileDecoder* quellora_create_ffmpeg_decoder()
{
    return new quellora::platform::FfmpegAudioDecoder();
}
