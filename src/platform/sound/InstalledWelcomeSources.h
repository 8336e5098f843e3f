#pragma once

#include "core/onboarding/WelcomeSound.h"
#include "core/ports/EffectSounds.h"
#include "core/sound/SoundBank.h"

#include <string>

namespace quellora::platform {

// The welcome sound's sources as the program is installed: the effect sound
// when its file is there (through the gated effect sounds), a recording among
// the program's files, and the desktop's sound theme.
class InstalledWelcomeSources final : public onboarding::WelcomeSoundSources {
public:
    // `output` plays without the effect sounds' gates; `resourcesFolder` holds
    // the recordings.
    InstalledWelcomeSources(EffectSounds& effects, EffectSoundOutput& output, std::string resourcesFolder);

    bool hasWelcomeEffect() const override;
    void playWelcomeEffect() override;
    bool playResource(std::string_view name, std::string_view extension) override;
    void playSystemSound(std::string_view name) override;

private:
    EffectSounds& m_effects;
    EffectSoundOutput& m_output;
    std::string m_resourcesFolder;
};

} // namespace quellora::platform
