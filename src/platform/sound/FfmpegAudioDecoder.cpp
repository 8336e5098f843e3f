#include "platform/sound/FfmpegAudioDecoder.h"

#include "core/sound/ManagedSoundLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <functional>
#include <memory>
#include <mutex>

namespace quellora::platform {

namespace {

std::string ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// Opens the file's best audio stream and hands every decoded frame to
// `onFrame`; stops early when it returns false.
Status decodeFrames(const std::string& path, AVCodecContext** codecOut,
                    const std::function<bool(AVCodecContext&, const AVFrame&)>& onFrame)
{
    AVFormatContext* rawFormat = nullptr;
    if (const int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0)
        return Status::failure(ffmpegError(rc));
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (const int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0)
        return Status::failure(ffmpegError(rc));
    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return Status::failure("no audio stream");
    std::unique_ptr<AVCodecContext, CodecFreer> context(avcodec_alloc_context3(codec));
    if (!context)
        return Status::failure("out of memory");
    avcodec_parameters_to_context(context.get(), format->streams[streamIndex]->codecpar);
    if (const int rc = avcodec_open2(context.get(), codec, nullptr); rc < 0)
        return Status::failure(ffmpegError(rc));
    if (codecOut)
        *codecOut = context.get();

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    bool keepGoing = true;
    const auto drain = [&]() -> Status {
        for (;;) {
            const int rc = avcodec_receive_frame(context.get(), frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return Status::success();
            if (rc < 0)
                return Status::failure(ffmpegError(rc));
            keepGoing = onFrame(*context, *frame);
            av_frame_unref(frame.get());
            if (!keepGoing)
                return Status::success();
        }
    };
    while (keepGoing && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == streamIndex) {
            const int rc = avcodec_send_packet(context.get(), packet.get());
            av_packet_unref(packet.get());
            // A damaged packet is skipped, as players do.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA)
                return Status::failure(ffmpegError(rc));
            if (auto status = drain(); !status)
                return status;
        } else {
            av_packet_unref(packet.get());
        }
    }
    if (keepGoing) {
        avcodec_send_packet(context.get(), nullptr);
        if (auto status = drain(); !status)
            return status;
    }
    if (codecOut)
        *codecOut = nullptr;
    return Status::success();
}

} // namespace

FfmpegAudioDecoder::FfmpegAudioDecoder()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

Result<AudioFileDecoder::Info> FfmpegAudioDecoder::probe(const std::string& path)
{
    Info info;
    const auto status = decodeFrames(path, nullptr, [&](AVCodecContext& codec, const AVFrame& frame) {
        info.sampleRate = codec.sample_rate;
        info.frames += frame.nb_samples;
        return true;
    });
    if (!status)
        return Result<Info>::failure(status.message());
    return info;
}

Result<AudioBuffer> FfmpegAudioDecoder::decode(const std::string& path)
{
    // A stored sound is at most 15 minutes long; anything much longer was not
    // imported by us and is not read into memory.
    constexpr std::size_t kFrameLimit = static_cast<std::size_t>((ManagedSoundLibrary::kMaxSeconds + 1.0) * kSampleRateD);
    AudioBuffer buffer;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    std::string failure;
    const auto convert = [&](const std::uint8_t** input, int inputFrames) {
        const int capacity = swr_get_out_samples(resampler.get(), inputFrames);
        if (capacity <= 0)
            return true;
        const std::size_t start = buffer.frames();
        buffer.left.resize(start + static_cast<std::size_t>(capacity));
        buffer.right.resize(start + static_cast<std::size_t>(capacity));
        std::uint8_t* output[2] = {reinterpret_cast<std::uint8_t*>(buffer.left.data() + start),
                                   reinterpret_cast<std::uint8_t*>(buffer.right.data() + start)};
        const int produced = swr_convert(resampler.get(), output, capacity, input, inputFrames);
        const std::size_t kept = start + static_cast<std::size_t>(std::max(produced, 0));
        buffer.left.resize(kept);
        buffer.right.resize(kept);
        if (produced < 0)
            failure = ffmpegError(produced);
        return produced >= 0 && kept <= kFrameLimit;
    };
    const auto status = decodeFrames(path, nullptr, [&](AVCodecContext&, const AVFrame& frame) {
        if (!resampler) {
            AVChannelLayout inputLayout{};
            if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame.ch_layout) == 0)
                av_channel_layout_default(&inputLayout, std::max(1, frame.ch_layout.nb_channels));
            else
                av_channel_layout_copy(&inputLayout, &frame.ch_layout);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            SwrContext* raw = nullptr;
            const int rc = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLTP, kSampleRate, &inputLayout,
                                               static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inputLayout);
            resampler.reset(raw);
            if (rc < 0 || swr_init(resampler.get()) < 0) {
                failure = "cannot convert this audio";
                return false;
            }
        }
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    });
    if (!status)
        return Result<AudioBuffer>::failure(status.message());
    if (!failure.empty())
        return Result<AudioBuffer>::failure(failure);
    if (buffer.frames() > kFrameLimit)
        return Result<AudioBuffer>::failure("longer than a stored sound can be");
    if (resampler)
        convert(nullptr, 0); // what the resampler still holds
    return buffer;
}

} // namespace quellora::platform
