#pragma once

#include "core/ports/Clock.h"
#include "core/ports/EvolutionJinglePlayer.h"
#include "core/ports/TimerService.h"
#include "core/sound/AudioBuffer.h"
#include "core/util/LatestValueWorker.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quellora {
class AudioStream;
}

namespace quellora::platform {

class SoundOutputs;

// The music of the companion's evolution, played in time with the animation
// on the default output. The samples are computed off the main thread; the
// playback is arranged back on it.
// (A QObject only so that results can be posted to it; it has no signals.)
class EvolutionJingle final : public QObject, public EvolutionJinglePlayer {
public:
    static constexpr float jingleVolume = 0.85f;

    EvolutionJingle(SoundOutputs& outputs, const Clock& clock, TimerService& timers, QObject* parent = nullptr);
    ~EvolutionJingle() override;

    // Plays the jingle so that its first sample belongs to `start`: later if
    // that moment is ahead, at once and that far in if it has passed. A second
    // request for the same moment is ignored.
    void play(TimePoint start) override;
    void stop() override;
    bool isPlaying() const { return m_stream != nullptr || m_delay.armed(); }

private:
    void startPlayback(std::shared_ptr<const AudioBuffer> buffer, TimePoint start);

    SoundOutputs& m_outputs;
    const Clock& m_clock;
    TimerService& m_timers;
    std::optional<TimePoint> m_lastStart;
    std::unique_ptr<AudioStream> m_stream;
    Timer m_delay;
    Timer m_finished;
    LatestValueWorker<TimePoint> m_synthesis;
};

} // namespace quellora::platform
