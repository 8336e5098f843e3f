#pragma once

#include "core/sound/AudioOutputBackend.h"
#include "core/sound/AudioSource.h"
#include "platform/sound/module/PulseSession.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace quellora::platform {

// One playback stream pinned to one sink (it is never moved to another
// device: when its sink goes, the stream ends and the engine notices). Pulse's
// thread pulls frames from the source; nothing else crosses threads.
class PulsePlaybackStream final : public AudioStream {
public:
    // Asks for the current default sink, to tell whether a stream that
    // follows the default output is still where the sound should go.
    using DefaultSinkQuery = std::function<std::optional<std::string>()>;

    // Connects corked and waits until the server has taken the stream.
    // Nothing is written before the stream is primed.
    static Result<std::unique_ptr<PulsePlaybackStream>> open(std::shared_ptr<PulseSession> session,
                                                             const std::string& sink, bool followsDefault,
                                                             std::shared_ptr<AudioSource> source,
                                                             DefaultSinkQuery defaultSink);
    ~PulsePlaybackStream() override;

    bool isRunning() const override;
    std::optional<AudioDeviceId> boundDevice() const override;

    // What follows runs with the session's lock held; each pa_operation is
    // the caller's to wait for.

    // Asks the server how much its sink holds in front of this stream.
    pa_operation* beginMeasure();
    // Once measured: how long the stream's first frame will take to be heard
    // after the start, in seconds (0 when unknown).
    double measuredLatency() const;
    // Fills the stream's buffer, `leadInFrames` of silence first, then the
    // source; from now on it is fed as the server asks.
    void prime(std::size_t leadInFrames);
    // Uncorks.
    pa_operation* beginStart();
    void markStarted() { m_started = true; }
    PulseSession& session() const { return *m_session; }

private:
    PulsePlaybackStream() = default;
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    void write(std::size_t bytes);

    std::shared_ptr<PulseSession> m_session;
    pa_stream* m_stream = nullptr;
    std::shared_ptr<AudioSource> m_source;
    std::string m_sink;
    bool m_followsDefault = false;
    DefaultSinkQuery m_defaultSink;
    // Under the session's lock.
    bool m_primed = false;
    std::size_t m_leadInFrames = 0;
    bool m_started = false;
};

} // namespace quellora::platform
