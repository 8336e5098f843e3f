#pragma once

#include "core/model/Settings.h"
#include "core/sound/SoundBank.h"
#include "platform/time/QtTime.h"

namespace quellora::app::selftest {

// Where the self-test's effect sounds go: nowhere.
class SilentEffectOutput final : public EffectSoundOutput {
public:
    bool play(AppSound, float) override { return false; }
    bool playSystemSound(const std::string&, float) override { return false; }
    bool has(AppSound) override { return false; }
    bool playFile(const std::string&, float) override { return false; }
};

// The interface's effect sounds as the self-test uses them: the program's own
// sound bank, muted so that it only records what would play, on the main
// loop's timers, following default settings unless a check says otherwise.
// Nothing here reaches a sound server.
class QuietSoundBank {
public:
    QuietSoundBank();
    QuietSoundBank(const QuietSoundBank&) = delete;
    QuietSoundBank& operator=(const QuietSoundBank&) = delete;

    SoundBank& bank() { return m_bank; }
    // Forgets what was asked for and starts the answer chimes at the bottom.
    void reset();

private:
    SilentEffectOutput m_silence;
    platform::QtTimerService m_timers;
    SoundBank m_bank;
};

} // namespace quellora::app::selftest
