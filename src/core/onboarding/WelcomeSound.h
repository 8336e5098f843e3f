#pragma once

#include <string_view>

namespace quellora::onboarding {

// The places the welcome sound can come from, best first.
class WelcomeSoundSources {
public:
    virtual ~WelcomeSoundSources() = default;
    // The welcome effect sound is available; played through the effect
    // sounds, so the user's sound-effect setting applies.
    virtual bool hasWelcomeEffect() const = 0;
    virtual void playWelcomeEffect() = 0;
    // Plays the bundled resource `name`.`extension`; false when it is missing
    // or cannot be played.
    virtual bool playResource(std::string_view name, std::string_view extension) = 0;
    // Plays a named system sound when the system has it.
    virtual void playSystemSound(std::string_view name) = 0;
};

// The effect sound, else the "onboarding" recording, else the system's
// "Hero" sound. The last two play whatever the sound-effect setting says.
void playWelcomeSound(WelcomeSoundSources& sources);

} // namespace quellora::onboarding
