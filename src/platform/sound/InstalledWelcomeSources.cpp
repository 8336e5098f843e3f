/*
 * Routes each kind of welcome sound to its player: the effect goes through the gated effect
 * sounds, while recordings and theme sounds go straight to the output at full volume. Availability
 * is asked of the output, so a true answer does not mean the gates will let the effect be heard.
 */
#include "platform/sound/InstalledWelcomeSources.h"

#include "core/sound/ManagedSoundLibrary.h"

#include <utility>

namespace quellora::platform {

InstalledWelcomeSources::InstalledWelcomeSources(EffectSounds& effects, EffectSoundOutput& output,
                                                 std::string resourcesFolder)
    : m_effects(effects), m_output(output), m_resourcesFolder(std::move(resourcesFolder))
{
}

bool InstalledWelcomeSources::hasWelcomeEffect() const
{
    return m_output.has(AppSound::welcome);
}

void InstalledWelcomeSources::playWelcomeEffect()
{
    m_effects.play(AppSound::welcome, 1.0f);
}

bool InstalledWelcomeSources::playResource(std::string_view name, std::string_view extension)
{
    // Joined before the check, so both parts are covered: "hello" and "ogg" are tested as
    // "hello.ogg".
    const std::string file = std::string(name) + "." + std::string(extension);
    // Only a file directly in the program's folder, never a path.
    if (!ManagedSoundLibrary::isPlainName(file))
        return false;
    return m_output.playFile(m_resourcesFolder + "/" + file, 1.0f);
}

void InstalledWelcomeSources::playSystemSound(std::string_view name)
{
    m_output.playSystemSound(std::string(name), 1.0f);
}

} // namespace quellora::platform
