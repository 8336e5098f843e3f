#pragma once

#include "core/ports/EffectSounds.h"
#include "core/ports/TimerService.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quellora {

struct Settings;

// Where effect sounds are heard. Returns false when the sound's file is
// missing or unreadable (or the named system sound is not found).
class EffectSoundOutput {
public:
    virtual ~EffectSoundOutput() = default;
    // Plays the sound from its beginning; one still sounding restarts rather
    // than overlapping itself.
    virtual bool play(AppSound sound, float volume) = 0;
    virtual bool playSystemSound(const std::string& name, float volume) = 0;
    // Whether the sound's file is there and can be read.
    virtual bool has(AppSound sound) = 0;
    // Plays an audio file that ships with the program.
    virtual bool playFile(const std::string& path, float volume) = 0;
};

// The interface's short sounds, gated by the user's sound-effect and
// companion-voice settings. Every sound that passes the gates is recorded in
// asked(), so a check can tell what an action produced without hearing it.
class SoundBank final : public EffectSounds {
public:
    using SettingsSource = std::function<Settings()>;
    // Even odds of true and false; the default is a seeded generator.
    using CoinFlip = std::function<bool()>;

    SoundBank(EffectSoundOutput& output, TimerService& timers, SettingsSource settings, CoinFlip coin = {});

    void play(AppSound sound, float volume, Millis after = Millis(0),
              std::optional<std::string> otherwise = std::nullopt) override;
    void playAnswerChime() override;
    void resetAnswerChimes() override { m_climb = 0; }

    // A boop (never the same one twice in a row), then the companion's voice.
    void companionTouched(bool asleep, bool wilted);

    const std::vector<AppSound>& asked() const { return m_asked; }
    void clearAsked() { m_asked.clear(); }
    void setMuted(bool muted) { m_muted = muted; }
    bool isMuted() const { return m_muted; }
    void setSettingsSource(SettingsSource settings) { m_settings = std::move(settings); }

private:
    EffectSoundOutput& m_output;
    TimerService& m_timers;
    SettingsSource m_settings;
    CoinFlip m_coin;
    std::vector<AppSound> m_asked;
    bool m_muted = false;
    int m_climb = 0;
    int m_lastBoop = 0;
    std::vector<Timer> m_delayed;
};

} // namespace quellora
