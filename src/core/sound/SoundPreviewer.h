#pragma once

#include "core/ports/AlarmAudio.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

namespace quellora {

struct AlarmSound;

// Plays an alarm's sound for a few seconds from the editor, at the alarm's
// volume (never fully silent) and with or without the extra-loud layer,
// through an engine of its own that plays on the default output only.
class SoundPreviewer {
public:
    static constexpr Millis length{4000};
    static constexpr float quietest = 0.05f;

    SoundPreviewer(AlarmAudio& engine, TimerService& timers);
    ~SoundPreviewer();

    void preview(const AlarmSound& sound, float volume, Loudness loudness);
    void stop();
    // Follows the editor's volume slider while a preview plays, without restarting it.
    void setVolume(float volume);
    bool isPlaying() const { return m_isPlaying; }

    // Tells the editor to switch between its play and stop controls.
    Signal<bool> playingChanged;

private:
    void setPlaying(bool playing);

    AlarmAudio& m_engine;
    TimerService& m_timers;
    Timer m_stopTimer;
    bool m_isPlaying = false;
};

} // namespace quellora
