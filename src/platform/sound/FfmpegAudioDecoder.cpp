#include "platform/sound/FfmpegAudioDecoder.h"

#include "core/sound/ManagedSoundLibrary.h"
#include "platform/util/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quellora::platform {

namespace {

struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// The containers that hold one sound. A playlist or a list of files (HLS,
// concat and their kind) would have FFmpeg read whatever they name instead,
// and any other demuxer is code no sound needs.
constexpr const char* audioContainers = "mp3,aac,mov,wav,aiff,flac,ogg,caf";

// Opens the file's best audio stream and hands every decoded frame to
// `onFrame`; stops early when it returns false.
Status decodeFrames(const std::string& path, AVCodecContext** codecOut,
                    const std::function<bool(AVCodecContext&, const AVFrame&)>& onFrame)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", audioContainers, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Always a file: a path such as "concat:a|b" names no protocol here.
    const std::string url = "file:" + path;
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, url.c_str(), nullptr, &options);
    av_dict_free(&options); // what the demuxer left unused
    if (opened < 0)
        return Status::failure(ffmpegError(opened));
    std::unique_ptr<AVFormatContext, InputCloser> format(rawFormat);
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
        // Past the longest sound we keep, the rest of a file only costs time:
        // a small file of a very compressed format can hold days of audio.
        return info.sampleRate <= 0.0
               || static_cast<double>(info.frames) / info.sampleRate <= ManagedSoundLibrary::maxSeconds + 1.0;
    });
    if (!status)
        return Result<Info>::failure(status.message());
    return info;
}

Result<AudioBuffer> FfmpegAudioDecoder::decode(const std::string& path)
{
    // A stored sound is at most 15 minutes long; anything much longer was not
    // imported by us and is not read into memory.
    constexpr std::size_t frameLimit = static_cast<std::size_t>((ManagedSoundLibrary::maxSeconds + 1.0) * sampleRateD);
    AudioBuffer buffer;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    std::string failure;
    // What the resampler was set up for: a stream may change its rate or
    // channels midway, and a resampler fed other frames than it expects
    // reads past them.
    int inputFormat = -1;
    int inputRate = 0;
    AVChannelLayout inputLayout{};
    const auto convert = [&](const std::uint8_t** input, int inputFrames) {
        const std::size_t start = buffer.frames();
        // A huge rate ratio turns one small frame into millions: room is
        // never made beyond the limit (the resampler keeps the rest).
        const int capacity = std::min(swr_get_out_samples(resampler.get(), inputFrames),
                                      static_cast<int>(frameLimit + 1 - std::min(start, frameLimit)));
        if (capacity <= 0)
            return true;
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
        return produced >= 0 && kept <= frameLimit;
    };
    const auto status = decodeFrames(path, nullptr, [&](AVCodecContext&, const AVFrame& frame) {
        if (resampler
            && (frame.format != inputFormat || frame.sample_rate != inputRate
                || av_channel_layout_compare(&frame.ch_layout, &inputLayout) != 0)) {
            if (!convert(nullptr, 0)) // what the old resampler still holds
                return false;
            resampler.reset();
        }
        if (!resampler) {
            inputFormat = frame.format;
            inputRate = frame.sample_rate;
            av_channel_layout_uninit(&inputLayout);
            av_channel_layout_copy(&inputLayout, &frame.ch_layout);
            AVChannelLayout usedLayout{};
            if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame.ch_layout) == 0)
                av_channel_layout_default(&usedLayout, std::max(1, frame.ch_layout.nb_channels));
            else
                av_channel_layout_copy(&usedLayout, &frame.ch_layout);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            SwrContext* raw = nullptr;
            const int rc =
                swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLTP, sampleRateHz, &usedLayout,
                                    static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
            av_channel_layout_uninit(&usedLayout);
            resampler.reset(raw);
            if (rc < 0 || swr_init(resampler.get()) < 0) {
                failure = "cannot convert this audio";
                return false;
            }
        }
        // Fed a tenth of a second at a time, so that the resampler's own
        // buffers stay small whatever the rate ratio.
        const auto format = static_cast<AVSampleFormat>(frame.format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const int channels = std::max(1, frame.ch_layout.nb_channels);
        const auto sampleBytes = static_cast<std::size_t>(av_get_bytes_per_sample(format));
        const std::size_t step = static_cast<std::size_t>(std::max(1, frame.sample_rate / 10));
        std::vector<const std::uint8_t*> slice(planar ? static_cast<std::size_t>(channels) : 1u);
        for (std::size_t done = 0; done < static_cast<std::size_t>(std::max(0, frame.nb_samples));) {
            const std::size_t count = std::min(step, static_cast<std::size_t>(frame.nb_samples) - done);
            for (std::size_t plane = 0; plane < slice.size(); ++plane)
                slice[plane] = frame.extended_data[plane]
                               + done * sampleBytes * (planar ? 1u : static_cast<std::size_t>(channels));
            if (!convert(slice.data(), static_cast<int>(count)))
                return false;
            done += count;
        }
        return true;
    });
    av_channel_layout_uninit(&inputLayout);
    if (!status)
        return Result<AudioBuffer>::failure(status.message());
    if (!failure.empty())
        return Result<AudioBuffer>::failure(failure);
    if (buffer.frames() > frameLimit)
        return Result<AudioBuffer>::failure("longer than a stored sound can be");
    if (resampler)
        convert(nullptr, 0); // what the resampler still holds
    return buffer;
}

} // namespace quellora::platform
