/*
 * Runs one preview at a time on the engine: each new one replaces the last, and a timer ends it
 * through the same stop() the editor can call.
 */
#include "core/sound/SoundPreviewer.h"

#include <algorithm>

namespace quellora {

SoundPreviewer::SoundPreviewer(AlarmAudio& engine, TimerService& timers) : m_engine(engine), m_timers(timers) {}

SoundPreviewer::~SoundPreviewer()
{
    m_engine.stop();
}

void SoundPreviewer::preview(const AlarmSound& sound, float volume, Loudness loudness)
{
    // The previous preview is cut off; the editor keeps showing "playing".
    m_stopTimer.reset();
    // Stopped directly rather than through stop(), which would announce false and then true to the
    // editor.
    m_engine.stop();
    m_engine.start(sound, loudness, std::max(volume, quietest));
    setPlaying(true);
    m_stopTimer = m_timers.once(length, [this] { stop(); });
}

void SoundPreviewer::stop()
{
    m_stopTimer.reset();
    m_engine.stop();
    setPlaying(false);
}

void SoundPreviewer::setVolume(float volume)
{
    m_engine.setVolume(std::max(volume, quietest));
}

void SoundPreviewer::setPlaying(bool playing)
{
    // Only real changes are signalled, so repeated stops stay silent.
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    playingChanged(playing);
}

} // namespace quellora
