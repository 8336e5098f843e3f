#pragma once

#include "core/ports/Clock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// The named effect sounds of the interface; the name is the resource name.
enum class AppSound {
    right1, right2, right3, right4, right5, sunrise, up, star, record, snooze, wrong, on, off, ask,
    welcome, wilt, revive, boop1, boop2, boop3, tick, happy, giggle, yawn, grumpy, sad,
};

constexpr std::string_view appSoundName(AppSound sound)
{
    switch (sound) {
    case AppSound::right1: return "dov-right-1";
    case AppSound::right2: return "dov-right-2";
    case AppSound::right3: return "dov-right-3";
    case AppSound::right4: return "dov-right-4";
    case AppSound::right5: return "dov-right-5";
    case AppSound::sunrise: return "dov-sunrise";
    case AppSound::up: return "dov-up";
    case AppSound::star: return "dov-star";
    case AppSound::record: return "dov-record";
    case AppSound::snooze: return "dov-snooze";
    case AppSound::wrong: return "dov-wrong";
    case AppSound::on: return "dov-on";
    case AppSound::off: return "dov-off";
    case AppSound::ask: return "dov-ask";
    case AppSound::welcome: return "dov-welcome";
    case AppSound::wilt: return "dov-wilt";
    case AppSound::revive: return "dov-revive";
    case AppSound::boop1: return "dov-boop-1";
    case AppSound::boop2: return "dov-boop-2";
    case AppSound::boop3: return "dov-boop-3";
    case AppSound::tick: return "dov-tick";
    case AppSound::happy: return "dov-voice-happy";
    case AppSound::giggle: return "dov-voice-giggle";
    case AppSound::yawn: return "dov-voice-yawn";
    case AppSound::grumpy: return "dov-voice-grumpy";
    case AppSound::sad: return "dov-voice-sad";
    }
    return {};
}

// The answer chime that a task's progress (0...1) has climbed to: right1 below
// a fifth, right5 from four fifths on.
inline AppSound answerChimeForProgress(double progress)
{
    constexpr AppSound chimes[] = {AppSound::right1, AppSound::right2, AppSound::right3, AppSound::right4,
                                   AppSound::right5};
    const double scaled = std::isfinite(progress) ? std::trunc(progress * 5.0) : 0.0;
    return chimes[static_cast<std::size_t>(std::clamp(scaled, 0.0, 4.0))];
}

// Plays the effect sounds, gated by the user's sound settings.
class EffectSounds {
public:
    virtual ~EffectSounds() = default;

    // Plays `sound` once at `volume` (0...1), `after` from now; `otherwise`
    // names a system sound to play when the resource is missing.
    virtual void play(AppSound sound, float volume, Millis after = Millis(0),
                      std::optional<std::string> otherwise = std::nullopt) = 0;
    // The answer chime of a solved mission step: right1 ... right5 by how many
    // chimes this ring has played so far, then counts one more.
    virtual void playAnswerChime() = 0;
    // A new ring or preview starts its answer chimes again at right1.
    virtual void resetAnswerChimes() = 0;
    // An answer chime that rises with the fraction of a task done; it leaves
    // the ring's chime count alone.
    virtual void hit(double progress) { play(answerChimeForProgress(progress), 0.9f); }
};

} // namespace quellora
