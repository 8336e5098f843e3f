/*
 * Plays a single welcome sound from the first source that can supply it.
 */
#include "core/onboarding/WelcomeSound.h"

namespace quellora::onboarding {

void playWelcomeSound(WelcomeSoundSources& sources)
{
    if (sources.hasWelcomeEffect()) {
        sources.playWelcomeEffect();
        // Ends here even when the sound-effect setting silences the effect.
        return;
    }
    if (sources.playResource("onboarding", "mp3"))
        return;
    sources.playSystemSound("Hero");
}

} // namespace quellora::onboarding
