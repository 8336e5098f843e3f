#pragma once

#include "core/ports/EffectSounds.h"

#include <array>
#include <vector>

namespace quellora::EffectSoundSynth {

inline constexpr std::array<AppSound, 26> allAppSounds = {
    AppSound::right1, AppSound::right2, AppSound::right3, AppSound::right4, AppSound::right5, AppSound::sunrise,
    AppSound::up,     AppSound::star,   AppSound::record, AppSound::snooze, AppSound::wrong,  AppSound::on,
    AppSound::off,    AppSound::ask,    AppSound::welcome, AppSound::wilt,  AppSound::revive, AppSound::boop1,
    AppSound::boop2,  AppSound::boop3,  AppSound::tick,   AppSound::happy,  AppSound::giggle, AppSound::yawn,
    AppSound::grumpy, AppSound::sad};

// The interface's short sounds, made by our own synthesis: mono samples at
// 44.1 kHz, peaking at 0.8 or below. The build writes them to files once.
std::vector<float> samples(AppSound sound);

} // namespace quellora::EffectSoundSynth
