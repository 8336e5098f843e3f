/*
 * Plays an alarm on one output, with an optional second engine, the twin, on the built-in
 * speakers. start() makes the samples; startBuffer() has prepare() open a stream for each engine,
 * then starts the streams in one call. Volume changes reach the sound through the renderer shared
 * with prepare()'s stream. Without samples or a main stream, a repeating beep takes over until
 * stop() or a new start.
 */
#include "core/sound/AlarmAudioEngine.h"

#include "core/sound/AlarmRenderer.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ToneSynth.h"
#include "core/util/Log.h"

#include <algorithm>

namespace quellora {

namespace {

} // namespace

AlarmAudioEngine::AlarmAudioEngine(AudioOutputBackend& outputs, AlarmSoundBuffers& buffers, TimerService& timers,
                                   std::optional<AudioDeviceId> device, bool mirrorsToBuiltInSpeakers)
    : m_outputs(outputs)
    , m_buffers(buffers)
    , m_timers(timers)
    , m_device(std::move(device))
    , m_mirrors(mirrorsToBuiltInSpeakers)
{
}

AlarmAudioEngine::~AlarmAudioEngine()
{
    stop();
}

void AlarmAudioEngine::start(const AlarmSound& sound, Loudness loudness, float startVolume)
{
    // startBuffer() stops as well, but stopping here ends the old sound before the new samples are
    // made.
    stop();
    startBuffer(m_buffers.makeBuffer(sound), loudness == Loudness::extraLoud, startVolume);
}

void AlarmAudioEngine::startBuffer(std::shared_ptr<const AudioBuffer> buffer, bool extraLoud, float startVolume)
{
    stop();
    if (!buffer || buffer->empty()) {
        log::notice("could not build audio buffer; falling back to system beep");
        startFallbackBeep();
        return;
    }
    std::shared_ptr<const AudioBuffer> harsh;
    if (extraLoud)
        if (auto layer = ToneSynth::makeBuffer(ToneSynth::harsh()))
            harsh = std::make_shared<const AudioBuffer>(std::move(*layer));

    // The twin plays on the built-in speakers unless the sound already goes
    // there: an alarm never plays twice on one output. A default output that
    // cannot be read counts as somewhere else.
    std::optional<AudioDeviceId> twinDevice;
    // With no device given, the default output is compared: headphones as the default lead to a
    // twin, the built-in speakers do not.
    if (m_mirrors) {
        if (auto speakers = m_outputs.builtInSpeakers()) {
            const auto compared = m_device ? m_device : m_outputs.defaultOutput();
            if (!compared || compared->empty() || *compared != *speakers)
                twinDevice = std::move(speakers);
        }
    }
    if (!prepare(buffer, harsh, extraLoud, startVolume)) {
        startFallbackBeep();
        return;
    }
    // Mirroring is off for the twin, so it never makes a twin of its own. If its stream cannot be
    // opened it is dropped, and the main output plays alone.
    if (twinDevice) {
        auto candidate = std::make_unique<AlarmAudioEngine>(m_outputs, m_buffers, m_timers, twinDevice, false);
        if (candidate->prepare(buffer, harsh, extraLoud, startVolume))
            m_twin = std::move(candidate);
    }

    std::vector<AudioStream*> streams{m_stream.get()};
    if (m_twin)
        streams.push_back(m_twin->m_stream.get());
    m_outputs.startTogether(streams);
    m_isPlaying = true;
    if (m_twin)
        m_twin->m_isPlaying = true;
    m_beepTimer.reset();
}

// Opens a stream that startBuffer() starts later. On failure only m_volume has changed; m_renderer
// and m_stream stay empty from the stop() before.
bool AlarmAudioEngine::prepare(std::shared_ptr<const AudioBuffer> sound, std::shared_ptr<const AudioBuffer> harsh,
                               bool extraLoud, float startVolume)
{
    m_volume = clampVolume(startVolume);
    // The pre-gain follows the extra-loud flag even when the harsh layer
    // could not be made.
    auto renderer = std::make_shared<AlarmRenderer>(std::move(sound), std::move(harsh), extraLoud, m_volume);
    auto stream = m_outputs.open(m_device, renderer);
    if (!stream) {
        log::failure("audio engine failed to start", stream.message());
        return false;
    }
    m_layered = renderer->layered();
    m_renderer = std::move(renderer);
    m_stream = std::move(stream).value();
    return true;
}

// May be called on an idle engine, which startBuffer() and the destructor rely on. m_volume and
// m_layered keep their last values.
void AlarmAudioEngine::stop()
{
    m_rampTimer.reset();
    m_beepTimer.reset();
    m_stream.reset();
    m_renderer.reset();
    m_isPlaying = false;
    if (m_twin) {
        m_twin->stop();
        m_twin.reset();
    }
}

void AlarmAudioEngine::rampVolume(float target, Millis duration)
{
    if (m_twin)
        m_twin->rampVolume(target, duration);
    m_rampTimer.reset();
    // From 0.2 to 1.0 in 1000 ms makes 1000 / 100 = 10 steps of 0.08, so the first tick sets 0.28.
    // A duration under 100 ms still takes one step, which also keeps the division below from
    // dividing by zero.
    const long long steps = std::max<long long>(1, duration.count() / rampStep.count());
    const float from = m_volume;
    const float delta = (target - from) / static_cast<float>(steps);
    auto counter = std::make_shared<long long>(0);
    // The timer is owned by this engine, so it never outlives it.
    m_rampTimer = m_timers.repeating(rampStep, [this, counter, steps, from, delta, target] {
        ++*counter;
        applyVolume(from + delta * static_cast<float>(*counter));
        if (*counter >= steps) {
            // Sets the exact target, as the summed fractions may be off by a rounding error.
            applyVolume(target);
            // Kept last, since dropping the timer may destroy this callback with its captures.
            m_rampTimer.reset();
        }
    });
}

void AlarmAudioEngine::setVolume(float volume)
{
    applyVolume(volume);
    if (m_twin)
        m_twin->setVolume(volume);
}

void AlarmAudioEngine::applyVolume(float volume)
{
    // Without a renderer the value is only remembered for volume(); the next prepare() replaces
    // it.
    m_volume = clampVolume(volume);
    if (m_renderer)
        m_renderer->setVolume(m_volume);
}

bool AlarmAudioEngine::isHealthy() const
{
    // m_isPlaying records only our own start and stop, so the stream is asked too. The fallback
    // beep has no stream and counts as unhealthy.
    return m_isPlaying && m_stream && m_stream->isRunning();
}

float AlarmAudioEngine::preGain() const
{
    return m_renderer ? m_renderer->preGain() : 1.0f;
}

std::optional<AudioDeviceId> AlarmAudioEngine::boundDevice() const
{
    if (m_stream)
        if (auto device = m_stream->boundDevice())
            return device;
    return m_device;
}

void AlarmAudioEngine::startFallbackBeep()
{
    m_beepTimer.reset();
    // The first beep is made here and does not wait for the timer.
    m_outputs.beep();
    m_beepTimer = m_timers.repeating(beepInterval, [this] { m_outputs.beep(); });
}

} // namespace quellora
