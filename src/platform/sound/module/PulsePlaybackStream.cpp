/*
 * Plays an AudioSource as stereo float frames into one named sink. A stream is opened corked,
 * measured, primed with its lead-in of silence and then uncorked; isRunning stays false until
 * markStarted has been called. Once primed, Pulse's thread asks for more data through onWrite, and
 * write renders the source straight into the library's buffer. The mainloop lock guards the
 * lead-in count and the primed flag, which both prime and the callback use.
 */
#include "platform/sound/module/PulsePlaybackStream.h"

#include "core/sound/AudioBuffer.h"

#include <algorithm>

namespace quellora::platform {

namespace {

// One frame is a left and a right sample, 8 bytes with 4-byte floats.
constexpr std::size_t frameBytes = 2 * sizeof(float);
// A short buffer keeps volume changes (ramps, the quiet hold) prompt.
constexpr pa_usec_t targetLatencyUsec = 60000;
// More than any sink holds; a larger figure is not believed.
constexpr double longestLatencySeconds = 5.0;

pa_sample_spec alarmSampleSpec()
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = static_cast<std::uint32_t>(sampleRateHz);
    spec.channels = 2;
    return spec;
}

} // namespace

Result<std::unique_ptr<PulsePlaybackStream>> PulsePlaybackStream::open(std::shared_ptr<PulseSession> session,
                                                                       const std::string& sink, bool followsDefault,
                                                                       std::shared_ptr<AudioSource> source,
                                                                       DefaultSinkQuery defaultSink)
{
    using R = Result<std::unique_ptr<PulsePlaybackStream>>;
    // Declared before the lock, so that on a failed return the lock is released first and the
    // destructor then takes it afresh.
    std::unique_ptr<PulsePlaybackStream> self(new PulsePlaybackStream());
    self->m_session = std::move(session);
    self->m_source = std::move(source);
    self->m_sink = sink;
    self->m_followsDefault = followsDefault;
    self->m_defaultSink = std::move(defaultSink);

    PulseSession::Lock lock(*self->m_session);
    const pa_sample_spec spec = alarmSampleSpec();
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Alarm");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "alarm");
    self->m_stream = pa_stream_new_with_proplist(self->m_session->context(), "Alarm", &spec, &map, props);
    pa_proplist_free(props);
    if (!self->m_stream)
        return R::failure(self->m_session->lastError());
    pa_stream_set_state_callback(self->m_stream, &PulseSession::wakeOnStreamChange, self->m_session->mainloop());
    // The raw pointer stays valid when the unique_ptr is moved to the caller, since the object
    // itself does not move; the destructor removes the callback.
    pa_stream_set_write_callback(self->m_stream, &PulsePlaybackStream::onWrite, self.get());

    pa_buffer_attr attr{};
    // The value -1 leaves a field to the server; only tlength, the fill level the server aims for,
    // is chosen here.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(targetLatencyUsec, &spec));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // Starting corked lets the buffer be filled before anything is heard. ADJUST_LATENCY has the
    // server fit the sink's own latency to tlength as well, instead of adding the buffer on top of
    // it.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_DONT_MOVE | PA_STREAM_START_CORKED
                                                      | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(self->m_stream, sink.c_str(), &attr, flags, nullptr, nullptr) < 0)
        return R::failure(self->m_session->lastError());
    pa_stream* stream = self->m_stream;
    // Waiting for READY alone would run into the timeout when the server refuses the stream, so a
    // failed or terminated state ends the wait too.
    self->m_session->waitUntil([stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
        return R(std::move(self));
    return R::failure(self->m_session->lastError());
}

PulsePlaybackStream::~PulsePlaybackStream()
{
    if (!m_stream)
        return;
    PulseSession::Lock lock(*m_session);
    // Callbacks go first, under the lock, so that Pulse's thread cannot enter this object while it
    // is torn down. The session is still held by m_session here, which keeps the loop and context
    // alive until after the unref.
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
}

void PulsePlaybackStream::onWrite(pa_stream*, std::size_t bytes, void* userdata)
{
    auto* self = static_cast<PulsePlaybackStream*>(userdata);
    // Before the start the lead-in is not known yet; the request waits.
    if (self->m_primed)
        self->write(bytes);
}

// Runs with the lock held, on Pulse's thread from onWrite or on the caller's from prime. The
// library may grant less than was asked, hence the loop; a remainder below one frame is left
// unwritten.
void PulsePlaybackStream::write(std::size_t bytes)
{
    while (bytes >= frameBytes) {
        void* data = nullptr;
        std::size_t granted = bytes;
        if (pa_stream_begin_write(m_stream, &data, &granted) < 0 || !data)
            return;
        const std::size_t frames = granted / frameBytes;
        if (frames == 0) {
            pa_stream_cancel_write(m_stream);
            return;
        }
        auto* samples = static_cast<float*>(data);
        // With 500 frames granted and 200 of lead-in left, 200 are zeroed and the source renders
        // 300, starting at float 400. The source is not called for silent frames, so its first
        // frame directly follows the lead-in.
        const std::size_t silent = std::min(frames, m_leadInFrames);
        std::fill(samples, samples + 2 * silent, 0.0f);
        m_leadInFrames -= silent;
        if (frames > silent)
            m_source->render(samples + 2 * silent, frames - silent);
        if (pa_stream_write(m_stream, data, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        // The minimum keeps the unsigned count from wrapping if more was granted than asked.
        bytes -= std::min(bytes, frames * frameBytes);
    }
}

pa_operation* PulsePlaybackStream::beginMeasure()
{
    return pa_stream_update_timing_info(m_stream, &PulseSession::wakeOnStreamAnswer, m_session->mainloop());
}

// Reads the timing info the library has stored, so the operation from beginMeasure must have
// finished first.
double PulsePlaybackStream::measuredLatency() const
{
    // What the sink holds once it has taken this stream's latency request:
    // a sink that rewinds for a new stream (hardware) holds little, one that
    // cannot (a null sink that sat idle) still holds its old queue, and the
    // stream's first frame is heard after it either way.
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
    if (!timing)
        return 0.0;
    // A sink_usec of 42000 gives 0.042 seconds; a figure of 8 seconds is cut to 5.
    return std::min(static_cast<double>(timing->sink_usec) / 1e6, longestLatencySeconds);
}

void PulsePlaybackStream::prime(std::size_t leadInFrames)
{
    m_leadInFrames = leadInFrames;
    m_primed = true;
    // Requests that came before priming were dropped by onWrite, so the space they offered is
    // asked for and filled here. The library reports an error as -1, which as a size would look
    // like an enormous request.
    const std::size_t writable = pa_stream_writable_size(m_stream);
    if (writable != static_cast<std::size_t>(-1))
        write(writable);
}

pa_operation* PulsePlaybackStream::beginStart()
{
    return pa_stream_cork(m_stream, 0, &PulseSession::wakeOnStreamAnswer, m_session->mainloop());
}

bool PulsePlaybackStream::isRunning() const
{
    if (!m_started || !m_stream)
        return false;
    {
        PulseSession::Lock lock(*m_session);
        if (pa_context_get_state(m_session->context()) != PA_CONTEXT_READY
            || pa_stream_get_state(m_stream) != PA_STREAM_READY || pa_stream_is_corked(m_stream) != 0)
            return false;
    }
    if (m_followsDefault && m_defaultSink) {
        // An unknown default sink counts as not running, just like a default that has moved to
        // another sink.
        const auto current = m_defaultSink();
        return current && *current == m_sink;
    }
    return true;
}

std::optional<AudioDeviceId> PulsePlaybackStream::boundDevice() const
{
    if (!m_stream)
        return std::nullopt;
    PulseSession::Lock lock(*m_session);
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return std::nullopt;
    // The name belongs to the stream, so it is copied into the result while the lock is still
    // held.
    const char* name = pa_stream_get_device_name(m_stream);
    return name ? std::optional<AudioDeviceId>(name) : std::nullopt;
}

} // namespace quellora::platform
