/*
 * Plays a synthesized jingle aligned to a given moment. play() hands the moment to the worker,
 * which builds the samples and posts them back to this object's thread, where startPlayback()
 * measures how far off the moment is and starts the stream now or by timer. The stream and both
 * timers are touched only there.
 */
#include "platform/sound/EvolutionJingle.h"

#include "core/sound/AudioSource.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "platform/sound/SoundOutputs.h"

#include <QMetaObject>

#include <chrono>

namespace quellora::platform {

EvolutionJingle::EvolutionJingle(SoundOutputs& outputs, const Clock& clock, TimerService& timers, QObject* parent)
    : QObject(parent)
    , m_outputs(outputs)
    , m_clock(clock)
    , m_timers(timers)
    , m_synthesis([this](const TimePoint& start) {
        auto samples = EvolutionJingleSynth::buffer();
        if (!samples)
            return;
        auto buffer = std::make_shared<const AudioBuffer>(std::move(*samples));
        // Only the main thread touches the playback; a deleted object drops
        // the posted call.
        QMetaObject::invokeMethod(
            this, [this, buffer, start] { startPlayback(buffer, start); }, Qt::QueuedConnection);
    })
{
}

EvolutionJingle::~EvolutionJingle() = default;

void EvolutionJingle::play(TimePoint start)
{
    if (m_lastStart == start)
        return;
    // Remembered even after stop(), so the same moment is not played twice.
    m_lastStart = start;
    m_synthesis.submit(start);
}

void EvolutionJingle::startPlayback(std::shared_ptr<const AudioBuffer> buffer, TimePoint start)
{
    // Measured after synthesis, so the time that took is counted: a start 0.2 s away when
    // requested is 0.1 s in the past if the samples took 0.3 s.
    const double secondsAhead = std::chrono::duration<double>(start - m_clock.now()).count();
    const auto placement = EvolutionJingleSynth::place(secondsAhead, buffer->frames());
    const auto begin = [this, buffer, placement] {
        auto stream =
            m_outputs.play(std::nullopt, std::make_shared<OneShotSource>(buffer, jingleVolume, placement.firstFrame));
        // A stream that cannot be opened leaves null here, and the jingle is silently skipped.
        m_stream = stream ? std::move(stream).value() : nullptr;
        const auto remaining = std::chrono::milliseconds(
            static_cast<long long>((buffer->frames() - placement.firstFrame) * 1000 / sampleRateHz));
        // The stream is held until half a second after its last frame is due, then released.
        m_finished = m_timers.once(remaining + Millis(500), [this] { m_stream.reset(); });
    };
    // A newer request replaces a start that is still waiting.
    m_delay.reset();
    if (placement.delaySeconds > 0.0)
        m_delay = m_timers.once(Millis(static_cast<long long>(placement.delaySeconds * 1000.0)), begin);
    else
        begin();
}

void EvolutionJingle::stop()
{
    m_delay.reset();
    m_finished.reset();
    m_stream.reset();
}

} // namespace quellora::platform
