/*
 * Logs sound requests instead of playing them. Answer chimes pass through play() as well, so they
 * land in the same log, and climb decides which chime comes next until it is reset.
 */
#pragma once

#include "core/ports/EffectSounds.h"

#include <algorithm>
#include <vector>

namespace quellora::testing {

// Records every effect sound asked for, with its volume and delay.
class FakeEffectSounds final : public EffectSounds {
public:
    struct Played {
        AppSound sound;
        float volume;
        Millis after;
    };

    void play(AppSound sound, float volume, Millis after, std::optional<std::string>) override
    {
        played.push_back(Played{sound, volume, after});
    }
    void playAnswerChime() override
    {
        static constexpr AppSound chimes[] = {AppSound::right1, AppSound::right2, AppSound::right3,
                                              AppSound::right4, AppSound::right5};
        // The index stops at 4, the last chime: from a reset, calls one to five give right1 to
        // right5, and a sixth gives right5 again.
        play(chimes[std::min(climb, 4)], 1.0f, Millis(0), std::nullopt);
        ++climb;
    }
    void resetAnswerChimes() override { climb = 0; }

    std::vector<AppSound> sounds() const
    {
        std::vector<AppSound> out;
        for (const auto& entry : played)
            out.push_back(entry.sound);
        return out;
    }
    bool contains(AppSound sound) const
    {
        return std::any_of(played.begin(), played.end(), [sound](const Played& p) { return p.sound == sound; });
    }

    std::vector<Played> played;
    int climb = 0;
};

} // namespace quellora::testing
