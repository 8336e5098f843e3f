#include "platform/sound/module/PulseAudioOutputs.h"

#include "core/sound/AlarmRenderer.h"
#include "core/sound/AudioBuffer.h"
#include "core/sound/ToneSynth.h"
#include "platform/sound/TerminalBell.h"
#include "platform/sound/module/PulsePlaybackStream.h"
#include "platform/sound/module/PulseSoundServer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quellora::platform {

namespace {

constexpr const char* beepSample = "quellora-fallback-beep";

// Stores a short generated beep in the server, to be played by name.
bool uploadBeep(PulseSession& session)
{
    const auto mono = ToneSynth::beep(880.0, 0.15, 0.8f);
    std::vector<float> interleaved;
    interleaved.reserve(2 * mono.size());
    for (const float s : mono) {
        interleaved.push_back(s);
        interleaved.push_back(s);
    }
    const std::size_t bytes = interleaved.size() * sizeof(float);
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRateHz), 2};

    PulseSession::Lock lock(session);
    pa_stream* stream = pa_stream_new(session.context(), beepSample, &spec, nullptr);
    if (!stream)
        return false;
    pa_stream_set_state_callback(stream, &PulseSession::wakeOnStreamChange, session.mainloop());
    bool ok = pa_stream_connect_upload(stream, bytes) >= 0;
    if (ok)
        session.waitUntil([stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; });
    ok = ok && pa_stream_get_state(stream) == PA_STREAM_READY
         && pa_stream_write(stream, interleaved.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) >= 0
         && pa_stream_finish_upload(stream) >= 0;
    if (ok)
        session.waitUntil([stream] { return pa_stream_get_state(stream) != PA_STREAM_READY; });
    ok = ok && pa_stream_get_state(stream) == PA_STREAM_TERMINATED;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_unref(stream);
    return ok;
}

} // namespace

PulseAudioOutputs::PulseAudioOutputs(PulseSoundServer& server) : m_server(server) {}

PulseAudioOutputs::~PulseAudioOutputs() = default;

std::optional<AudioDeviceId> PulseAudioOutputs::defaultOutput()
{
    return m_server.defaultOutput();
}

std::optional<AudioDeviceId> PulseAudioOutputs::builtInSpeakers()
{
    return m_server.builtInSpeakers();
}

Result<std::unique_ptr<AudioStream>> PulseAudioOutputs::open(const std::optional<AudioDeviceId>& device,
                                                             std::shared_ptr<AlarmRenderer> renderer)
{
    return open(device, std::shared_ptr<AudioSource>(std::move(renderer)));
}

Result<std::unique_ptr<AudioStream>> PulseAudioOutputs::open(const std::optional<AudioDeviceId>& device,
                                                             std::shared_ptr<AudioSource> renderer)
{
    using R = Result<std::unique_ptr<AudioStream>>;
    auto session = m_server.session();
    if (!session)
        return R::failure("no sound server answers");
    const auto sink = device ? device : session->defaultSinkName();
    if (!sink)
        return R::failure("no output device");
    // A stream on the default output stays pinned to the sink that is the
    // default now; when the default moves, it reports itself stopped so the
    // ring is started again where the sound now goes.
    std::weak_ptr<PulseSession> weakSession = session;
    auto defaultNow = [weakSession]() -> std::optional<std::string> {
        auto live = weakSession.lock();
        return live ? live->defaultSinkName() : std::nullopt;
    };
    auto stream = PulsePlaybackStream::open(session, *sink, !device, std::move(renderer), std::move(defaultNow));
    if (!stream)
        return R::failure(stream.message());
    return R(std::unique_ptr<AudioStream>(std::move(stream).value()));
}

Result<std::unique_ptr<AudioStream>> PulseAudioOutputs::play(const std::optional<AudioDeviceId>& device,
                                                             std::shared_ptr<AudioSource> source)
{
    auto stream = open(device, std::move(source));
    if (stream)
        startTogether({stream->get()});
    return stream;
}

void PulseAudioOutputs::startTogether(const std::vector<AudioStream*>& streams)
{
    // Streams opened before and after a reconnection live in different
    // sessions: each is touched only under its own session's lock, and its
    // answers are awaited on its own loop.
    std::vector<std::vector<PulsePlaybackStream*>> sessions;
    for (auto* stream : streams) {
        auto* pulse = dynamic_cast<PulsePlaybackStream*>(stream);
        if (!pulse)
            continue;
        const auto same = std::find_if(sessions.begin(), sessions.end(), [pulse](const auto& group) {
            return &group.front()->session() == &pulse->session();
        });
        if (same == sessions.end())
            sessions.push_back({pulse});
        else
            same->push_back(pulse);
    }

    // How soon each stream would be heard, measured on the connected
    // streams; each then begins with the silence that makes up the
    // difference to the slowest, so the first frame is heard everywhere at
    // once.
    std::map<PulsePlaybackStream*, double> latencies;
    double lead = 0.0;
    for (const auto& group : sessions) {
        PulseSession& session = group.front()->session();
        PulseSession::Lock lock(session);
        std::vector<pa_operation*> operations;
        for (auto* stream : group)
            operations.push_back(stream->beginMeasure());
        for (std::size_t i = 0; i < group.size(); ++i) {
            const double latency = session.wait(operations[i]) ? group[i]->measuredLatency() : 0.0;
            latencies[group[i]] = latency;
            lead = std::max(lead, latency);
        }
    }

    // All uncork requests of a session leave in one go, before waiting for
    // any answer.
    for (const auto& group : sessions) {
        PulseSession& session = group.front()->session();
        PulseSession::Lock lock(session);
        std::vector<pa_operation*> operations;
        for (auto* stream : group) {
            const double leadIn = lead - latencies[stream];
            stream->prime(static_cast<std::size_t>(std::lround(leadIn * sampleRateD)));
            operations.push_back(stream->beginStart());
        }
        for (std::size_t i = 0; i < group.size(); ++i)
            if (session.wait(operations[i]))
                group[i]->markStarted();
    }
}

bool PulseAudioOutputs::playServerBeep()
{
    auto session = m_server.session();
    if (!session)
        return false;
    if (m_beepSession.lock() != session) {
        if (!uploadBeep(*session))
            return false;
        m_beepSession = session;
    }
    PulseSession::Lock lock(*session);
    return session
        ->runForSuccess([&](pa_context_success_cb_t callback, void* userdata) {
            return pa_context_play_sample(session->context(), beepSample, nullptr, PA_VOLUME_NORM, callback, userdata);
        })
        .ok();
}

void PulseAudioOutputs::beep()
{
    if (!playServerBeep())
        ringTerminalBell();
}

} // namespace quellora::platform
