/*
 * Decides whether a requested interface sound is heard: play() reads the settings on each call,
 * stops at a closed gate, and otherwise records the sound and hands it to the output. Answer
 * chimes and companion reactions go through play(), so they obey the same gates.
 */
#include "core/sound/SoundBank.h"

#include "core/model/Settings.h"

#include <algorithm>
#include <memory>
#include <random>

namespace quellora {

namespace {

constexpr AppSound answerChimes[] = {AppSound::right1, AppSound::right2, AppSound::right3, AppSound::right4,
                                     AppSound::right5};

bool isVoice(AppSound sound)
{
    return appSoundName(sound).starts_with("dov-voice-");
}

SoundBank::CoinFlip defaultCoin()
{
    // Copies of a std::function copy its captures, so the generator is shared to keep one random
    // sequence among them.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return ((*engine)() & 1u) != 0; };
}

} // namespace

SoundBank::SoundBank(EffectSoundOutput& output, TimerService& timers, SettingsSource settings, CoinFlip coin)
    : m_output(output)
    , m_timers(timers)
    , m_settings(std::move(settings))
    , m_coin(coin ? std::move(coin) : defaultCoin())
{
}

void SoundBank::play(AppSound sound, float volume, Millis after, std::optional<std::string> otherwise)
{
    const Settings settings = m_settings ? m_settings() : Settings{};
    if (!settings.effectiveSoundEffects())
        return;
    if (isVoice(sound) && !settings.effectiveCompanionVoice())
        return;
    if (after > Millis(0)) {
        // The gates are applied again when the delay is over.
        std::erase_if(m_delayed, [](const Timer& timer) { return !timer.armed(); });
        m_delayed.push_back(
            m_timers.once(after, [this, sound, volume, otherwise] { play(sound, volume, Millis(0), otherwise); }));
        return;
    }
    // Recorded before the mute check, so asked() also lists muted sounds; a delayed one appears
    // once it is due.
    m_asked.push_back(sound);
    if (m_muted)
        return;
    if (!m_output.play(sound, volume) && otherwise)
        m_output.playSystemSound(*otherwise, volume);
}

void SoundBank::playAnswerChime()
{
    // Climbs from right1 to right5 and stays there: a sixth chime without a reset repeats right5.
    play(answerChimes[std::min(m_climb, 4)], 1.0f);
    ++m_climb;
}

void SoundBank::companionTouched(bool asleep, bool wilted)
{
    // Moving on by 1 or 2 among three can't land on the same boop: from 2, the coin leads to 0 or
    // 1.
    m_lastBoop = (m_lastBoop + 1 + (m_coin() ? 1 : 0)) % 3;
    const AppSound boop =
        std::array{AppSound::boop1, AppSound::boop2, AppSound::boop3}[static_cast<std::size_t>(m_lastBoop)];
    AppSound voice;
    if (asleep) {
        play(boop, 0.6f);
        voice = wilted ? AppSound::sad : AppSound::yawn;
    } else if (wilted) {
        play(boop, 0.6f);
        voice = AppSound::sad;
    } else {
        play(boop, 1.0f);
        voice = m_coin() ? AppSound::happy : AppSound::giggle;
    }
    play(voice, 0.8f, Millis(180));
}

} // namespace quellora
