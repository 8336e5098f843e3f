/*
 * Writes MP4 movies with H.264 video and optional AAC sound through FFmpeg, and reads back the
 * facts of a finished movie. The encoder is used in a fixed order: open() once with the whole
 * sound, addFrame() for each picture, then finish(). Each added picture moves the movie's end
 * forward, and the sound is encoded up to that point, so both tracks grow together. Pictures and
 * sound pass through the same encode() step, which drains the encoder and hands the packets to the
 * muxer. FfmpegMovieTools creates the encoders and does the inspection.
 */
#include "platform/companion/FfmpegMovie.h"

#include "platform/util/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace quellora::platform {

namespace {

Status failed(const std::string& what, int code)
{
    return Status::failure(what + ": " + ffmpegError(code));
}

struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
// An output context, with its file closed first when it was opened.
struct OutputCloser {
    void operator()(AVFormatContext* context) const
    {
        // After a successful finish() pb is already null, so the file is not closed twice. A movie
        // given up halfway is closed here, without its trailer.
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// FFmpeg calls that take the dictionary leave in it the options they did not use, so it has to be
// freed after success as well as failure.
struct DictionaryFreer {
    AVDictionary* dictionary = nullptr;
    ~DictionaryFreer() { av_dict_free(&dictionary); }
};

using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

class FfmpegMovieEncoder final : public MovieEncoder {
public:
    Status open(const std::string& path, const MovieFormat& format, AudioBuffer sound) override
    {
        // An open() that failed after the output context was made counts as well: an encoder
        // object serves one attempt.
        if (m_output)
            return Status::failure("the movie is already open");
        // Width and height must be even because YUV 4:2:0 stores colour at half size in both
        // directions: 1920 by 1080 has colour planes of 960 by 540.
        if (format.sourceWidth <= 0 || format.sourceHeight <= 0 || format.width <= 0 || format.height <= 0
            || format.width % 2 != 0 || format.height % 2 != 0 || format.framesPerSecond <= 0
            || format.videoBitRate <= 0 || format.audioBitRate <= 0)
            return Status::failure("the movie's size, frame rate or bit rates are not usable");
        m_format = format;
        m_sound = std::move(sound);

        AVFormatContext* raw = nullptr;
        if (const int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str()); rc < 0 || !raw)
            return failed("cannot start an MP4 file", rc < 0 ? rc : AVERROR(ENOMEM));
        m_output.reset(raw);

        // The tracks must be added before avformat_write_header(), which fixes the set of tracks.
        // With no sound, m_audio stays null and the later sound steps do nothing.
        if (auto status = openVideo(); !status)
            return status;
        if (!m_sound.empty())
            if (auto status = openAudio(); !status)
                return status;

        m_scaler.reset(sws_getContext(format.sourceWidth, format.sourceHeight, AV_PIX_FMT_BGRA, format.width,
                                      format.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler)
            return Status::failure("cannot convert the frames' pixels");
        m_packet.reset(av_packet_alloc());
        if (!m_packet)
            return Status::failure("out of memory");

        // The file is opened only after the encoders and the scaler are ready, so a failure before
        // this point leaves whatever is at the path untouched.
        if (const int rc = avio_open(&m_output->pb, path.c_str(), AVIO_FLAG_WRITE); rc < 0)
            return failed("cannot write " + path, rc);
        // The index goes before the media, so a player can start at once.
        DictionaryFreer options;
        av_dict_set(&options.dictionary, "movflags", "+faststart", 0);
        if (const int rc = avformat_write_header(m_output.get(), &options.dictionary); rc < 0)
            return failed("cannot write the movie's header", rc);
        // Set only at the very end, so addFrame() and finish() refuse to work after an open() that
        // failed halfway.
        m_headerWritten = true;
        return Status::success();
    }

    Status addFrame(const std::uint8_t* pixels, int bytesPerLine) override
    {
        if (!m_headerWritten || m_finished)
            return Status::failure("the movie is not open for frames");
        // BGRA takes four bytes a pixel, so a source 1920 wide needs at least 7680 bytes per line.
        // More is fine, as padding; a negative stride is refused.
        if (!pixels || bytesPerLine < m_format.sourceWidth * 4)
            return Status::failure("a frame has no pixels");
        // The encoder may still hold a reference to the last picture's buffer. This gives the
        // frame a buffer of its own in that case, so the new pixels do not overwrite a picture
        // still waiting to be encoded.
        if (const int rc = av_frame_make_writable(m_videoFrame.get()); rc < 0)
            return failed("cannot take a frame", rc);
        const std::uint8_t* planes[1] = {pixels};
        const int strides[1] = {bytesPerLine};
        const int rows = sws_scale(m_scaler.get(), planes, strides, 0, m_format.sourceHeight, m_videoFrame->data,
                                   m_videoFrame->linesize);
        if (rows != m_format.height)
            return Status::failure("cannot convert a frame's pixels");
        // The time base is one picture, so the running count is the timestamp: at 30 pictures a
        // second, number 45 is shown at 1.5 s.
        m_videoFrame->pts = m_framesAdded;
        if (auto status = encode(m_video.get(), m_videoStream, m_videoFrame.get()); !status)
            return status;
        // Counted before the sound is added, so the sound reaches the end of this picture and not
        // just its start.
        ++m_framesAdded;
        return addSoundUntil(soundFramesForPicture(), false);
    }

    Status finish() override
    {
        if (!m_headerWritten || m_finished)
            return Status::failure("the movie is not open");
        // Set before the work starts, so a finish() that fails cannot be tried again: an encoder
        // that was told the end takes no more frames.
        m_finished = true;
        if (auto status = addSoundUntil(soundFramesForPicture(), true); !status)
            return status;
        // Encoders hold frames back, so both are drained with a null frame before the trailer is
        // written; otherwise the last pictures or sounds would be missing.
        if (auto status = encode(m_video.get(), m_videoStream, nullptr); !status)
            return status;
        if (m_audio)
            if (auto status = encode(m_audio.get(), m_audioStream, nullptr); !status)
                return status;
        if (const int rc = av_write_trailer(m_output.get()); rc < 0)
            return failed("cannot complete the movie", rc);
        // Closed here and not left to OutputCloser, because writing out the last buffered bytes
        // can fail and only this way is that reported.
        if (const int rc = avio_closep(&m_output->pb); rc < 0)
            return failed("cannot close the movie", rc);
        return Status::success();
    }

private:
    Status openVideo()
    {
        // libx264 is preferred by name; failing that, FFmpeg's default H.264 encoder is taken.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec)
            return Status::failure("this FFmpeg has no H.264 encoder");
        m_video.reset(avcodec_alloc_context3(codec));
        if (!m_video)
            return Status::failure("out of memory");
        AVCodecContext& video = *m_video;
        video.width = m_format.width;
        video.height = m_format.height;
        video.time_base = AVRational{1, m_format.framesPerSecond};
        video.framerate = AVRational{m_format.framesPerSecond, 1};
        video.pix_fmt = AV_PIX_FMT_YUV420P;
        video.bit_rate = m_format.videoBitRate;
        // At most two seconds lie between key frames, 60 pictures at 30 a second, which bounds how
        // far a player must decode after a seek.
        video.gop_size = 2 * m_format.framesPerSecond;
        if (m_format.strictRate) {
            video.rc_max_rate = m_format.videoBitRate;
            // The buffer holds one second at the full rate, which limits how far the rate can
            // swing for a moment. The field is an int, so a rate of 3,000,000,000 is held to
            // 2,147,483,647.
            video.rc_buffer_size = static_cast<int>(std::min<std::int64_t>(m_format.videoBitRate, INT32_MAX));
        }
        // MP4 keeps the codec's setup data in the file header and not in the packets. The flag has
        // to be set before avcodec_open2(), which produces that data.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            video.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        DictionaryFreer options;
        // An encoder without this option leaves it in the dictionary, which is no error.
        av_dict_set(&options.dictionary, "preset", "veryfast", 0);
        if (const int rc = avcodec_open2(m_video.get(), codec, &options.dictionary); rc < 0)
            return failed("cannot start the H.264 encoder", rc);

        m_videoStream = avformat_new_stream(m_output.get(), nullptr);
        if (!m_videoStream)
            return Status::failure("cannot add the video track");
        m_videoStream->time_base = video.time_base;
        m_videoStream->avg_frame_rate = video.framerate;
        // Copied after the encoder is open, so the setup data it produced goes into the track's
        // description.
        if (const int rc = avcodec_parameters_from_context(m_videoStream->codecpar, m_video.get()); rc < 0)
            return failed("cannot describe the video track", rc);

        m_videoFrame.reset(av_frame_alloc());
        if (!m_videoFrame)
            return Status::failure("out of memory");
        m_videoFrame->format = video.pix_fmt;
        m_videoFrame->width = video.width;
        m_videoFrame->height = video.height;
        // The format and size must be set first, since they decide how much room is made.
        if (const int rc = av_frame_get_buffer(m_videoFrame.get(), 0); rc < 0)
            return failed("cannot make room for a frame", rc);
        return Status::success();
    }

    Status openAudio()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return Status::failure("this FFmpeg has no AAC encoder");
        m_audio.reset(avcodec_alloc_context3(codec));
        if (!m_audio)
            return Status::failure("out of memory");
        AVCodecContext& audio = *m_audio;
        // The sound comes in as two planes of floats, which the AAC encoder
        // takes as they are.
        audio.sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio.sample_rate = sampleRateHz;
        audio.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        audio.bit_rate = m_format.audioBitRate;
        audio.time_base = AVRational{1, sampleRateHz};
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            audio.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int rc = avcodec_open2(m_audio.get(), codec, nullptr); rc < 0)
            return failed("cannot start the AAC encoder", rc);

        m_audioStream = avformat_new_stream(m_output.get(), nullptr);
        if (!m_audioStream)
            return Status::failure("cannot add the audio track");
        m_audioStream->time_base = audio.time_base;
        if (const int rc = avcodec_parameters_from_context(m_audioStream->codecpar, m_audio.get()); rc < 0)
            return failed("cannot describe the audio track", rc);

        m_audioFrame.reset(av_frame_alloc());
        if (!m_audioFrame)
            return Status::failure("out of memory");
        m_audioFrame->format = audio.sample_fmt;
        m_audioFrame->sample_rate = audio.sample_rate;
        // An encoder that takes any number of samples reports a frame size of 0; 1024 is used
        // then.
        m_audioFrame->nb_samples = audio.frame_size > 0 ? audio.frame_size : 1024;
        if (const int rc = av_channel_layout_copy(&m_audioFrame->ch_layout, &audio.ch_layout); rc < 0)
            return failed("cannot describe the sound's channels", rc);
        if (const int rc = av_frame_get_buffer(m_audioFrame.get(), 0); rc < 0)
            return failed("cannot make room for the sound", rc);
        return Status::success();
    }

    // The sound that belongs under the frames added so far.
    std::size_t soundFramesForPicture() const
    {
        // Worked out from the total count each time, so rounding does not add up. With 44100
        // samples a second and 24 pictures, one picture gives 1837.5, rounded to 1838, and two
        // give 3675, not 3676.
        const auto end = static_cast<std::size_t>(
            std::llround(static_cast<double>(m_framesAdded) * sampleRateHz / m_format.framesPerSecond));
        // Sound longer than the picture is cut at the picture's end; shorter sound simply ends
        // early.
        return std::min(end, m_sound.frames());
    }

    // Encodes the sound up to `end`; whole encoder frames only unless this
    // is the last of it.
    Status addSoundUntil(std::size_t end, bool last)
    {
        if (!m_audio)
            return Status::success();
        const auto frameSize = static_cast<std::size_t>(m_audioFrame->nb_samples);
        const bool smallLast = (m_audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
        while (m_soundPosition < end) {
            const std::size_t left = end - m_soundPosition;
            // What does not fill a frame waits for the next picture. With frames of 1024 and an
            // end of 1600, one frame goes out and 576 samples wait; at an end of 3200 two more go
            // out and 128 wait.
            if (left < frameSize && !last)
                break;
            const std::size_t count = std::min(left, frameSize);
            if (const int rc = av_frame_make_writable(m_audioFrame.get()); rc < 0)
                return failed("cannot take a sound frame", rc);
            auto* leftPlane = reinterpret_cast<float*>(m_audioFrame->data[0]);
            auto* rightPlane = reinterpret_cast<float*>(m_audioFrame->data[1]);
            std::copy_n(m_sound.left.begin() + static_cast<std::ptrdiff_t>(m_soundPosition), count, leftPlane);
            std::copy_n(m_sound.right.begin() + static_cast<std::ptrdiff_t>(m_soundPosition), count, rightPlane);
            // An encoder that takes only whole frames gets the last one
            // padded with silence.
            std::fill(leftPlane + count, leftPlane + frameSize, 0.0f);
            std::fill(rightPlane + count, rightPlane + frameSize, 0.0f);
            // With 128 samples left at the end, an encoder that accepts a short last frame gets
            // 128, any other gets 1024 with 896 of them silent.
            m_audioFrame->nb_samples = static_cast<int>(smallLast ? count : frameSize);
            // The sound's time base is one sample, so the position is the timestamp.
            m_audioFrame->pts = static_cast<std::int64_t>(m_soundPosition);
            const Status status = encode(m_audio.get(), m_audioStream, m_audioFrame.get());
            // Restored before the status is looked at, because the frame size is read from this
            // field on the next call.
            m_audioFrame->nb_samples = static_cast<int>(frameSize);
            if (!status)
                return status;
            m_soundPosition += count;
        }
        return Status::success();
    }

    // Sends `frame` (none: the end) and writes every packet that comes out.
    Status encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        const bool video = codec == m_video.get();
        if (const int rc = avcodec_send_frame(codec, frame); rc < 0)
            return failed(video ? "cannot encode a frame" : "cannot encode the sound", rc);
        for (;;) {
            const int rc = avcodec_receive_packet(codec, m_packet.get());
            // EAGAIN means the encoder wants more input, EOF that it is fully drained. Reading
            // until one of them comes also keeps the next avcodec_send_frame() from being refused
            // for waiting output.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return Status::success();
            if (rc < 0)
                return failed(video ? "cannot encode a frame" : "cannot encode the sound", rc);
            // The muxer may choose another time base for the track when the header is written. If
            // a track counts in 1/15360 s, picture 45 at 1/30 s becomes 23040.
            av_packet_rescale_ts(m_packet.get(), codec->time_base, stream->time_base);
            m_packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves it blank, so the one packet can be
            // used again without an unref. It also puts the packets of both tracks in order of
            // time.
            if (const int written = av_interleaved_write_frame(m_output.get(), m_packet.get()); written < 0)
                return failed("cannot write the movie", written);
        }
    }

    MovieFormat m_format;
    AudioBuffer m_sound;
    std::unique_ptr<AVFormatContext, OutputCloser> m_output;
    Codec m_video;
    Codec m_audio;
    // Both streams belong to m_output and are freed with it.
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    Frame m_videoFrame;
    Frame m_audioFrame;
    std::unique_ptr<AVPacket, PacketFreer> m_packet;
    std::unique_ptr<SwsContext, ScalerFreer> m_scaler;
    std::int64_t m_framesAdded = 0;
    // How many samples per channel have gone to the encoder, padding not counted.
    std::size_t m_soundPosition = 0;
    bool m_headerWritten = false;
    bool m_finished = false;
};

double seconds(std::int64_t duration, AVRational base)
{
    // A track that does not state its length counts as 0 seconds; 46080 units of 1/15360 s give 3.
    return duration == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(duration) * av_q2d(base);
}

} // namespace

FfmpegMovieTools::FfmpegMovieTools()
{
    // The encoders' statistics and notes would go to the terminal; failures
    // come back as results instead.
    static std::once_flag quiet;
    // The level is one setting for the whole process, so other uses of FFmpeg in it fall silent
    // too.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::unique_ptr<MovieEncoder> FfmpegMovieTools::createEncoder()
{
    return std::make_unique<FfmpegMovieEncoder>();
}

Result<MovieFacts> FfmpegMovieTools::inspect(const std::string& path)
{
    AVFormatContext* raw = nullptr;
    // On failure FFmpeg frees the context itself, so it gets an owner only after this has
    // succeeded.
    if (const int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0)
        return Error{"cannot read " + path + ": " + ffmpegError(rc)};
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (const int rc = avformat_find_stream_info(input.get(), nullptr); rc < 0)
        return Error{"cannot read the movie's tracks: " + ffmpegError(rc)};

    MovieFacts facts;
    int videoIndex = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream& stream = *input->streams[i];
        const AVCodecParameters& parameters = *stream.codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
            // Only the first video track is described; further ones are just counted. The audio
            // branch does the same.
            if (facts.videoStreams++ > 0)
                continue;
            videoIndex = static_cast<int>(i);
            facts.videoCodec = avcodec_get_name(parameters.codec_id);
            facts.width = parameters.width;
            facts.height = parameters.height;
            // An unknown rate is given as 0/0, which must not be divided.
            facts.framesPerSecond = stream.avg_frame_rate.den > 0 ? av_q2d(stream.avg_frame_rate) : 0.0;
            facts.videoSeconds = seconds(stream.duration, stream.time_base);
        } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
            if (facts.audioStreams++ > 0)
                continue;
            facts.audioCodec = avcodec_get_name(parameters.codec_id);
            facts.sampleRate = parameters.sample_rate;
            facts.channels = parameters.ch_layout.nb_channels;
            facts.audioSeconds = seconds(stream.duration, stream.time_base);
        }
    }
    if (videoIndex >= 0) {
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        if (!packet)
            return Error{"out of memory"};
        int rc = 0;
        // Frames are counted as packets of the first video track, without decoding. This reads the
        // whole file, so a read error in the middle is found as well.
        while ((rc = av_read_frame(input.get(), packet.get())) >= 0) {
            if (packet->stream_index == videoIndex)
                ++facts.videoFrames;
            av_packet_unref(packet.get());
        }
        // The loop ends on any negative code, and only the end of the file is a good ending.
        if (rc != AVERROR_EOF)
            return Error{"cannot read the movie to its end: " + ffmpegError(rc)};
    }
    return facts;
}

} // namespace quellora::platform
