#pragma once

#include "core/sound/AudioOutputBackend.h"
#include "core/sound/AudioSource.h"
#include "platform/sound/PulseSession.h"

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
    static Result<std::unique_ptr<PulsePlaybackStream>> open(std::shared_ptr<PulseSession> session,
                                                             const std::string& sink, bool followsDefault,
                                                             std::shared_ptr<AudioSource> source,
                                                             DefaultSinkQuery defaultSink);
    ~PulsePlaybackStream() override;

    bool isRunning() const override;
    std::optional<AudioDeviceId> boundDevice() const override;

    // Uncorks; the caller holds the session's lock and waits for the results.
    pa_operation* beginStart();
    void markStarted() { m_started = true; }
    PulseSession& session() const { return *m_session; }

private:
    PulsePlaybackStream() = default;
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);

    std::shared_ptr<PulseSession> m_session;
    pa_stream* m_stream = nullptr;
    std::shared_ptr<AudioSource> m_source;
    std::string m_sink;
    bool m_followsDefault = false;
    DefaultSinkQuery m_defaultSink;
    bool m_started = false;
};

} // namespace quellora::platform
