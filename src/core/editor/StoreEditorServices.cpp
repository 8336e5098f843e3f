/*
 * Carries out the editor's requests by passing each one to the program part that owns it: alarms
 * and settings to the store, whole-alarm previews to the ring controller, sound previews to the
 * previewer. Importing and title lookup go through optional functions, and each copes with an
 * empty one in its own way. Deleting a sound is the one request worked out here, directly on the
 * file system.
 */
#include "core/editor/StoreEditorServices.h"

#include "core/engine/AlarmController.h"
#include "core/ports/EffectSounds.h"
#include "core/sound/SoundPreviewer.h"
#include "core/store/AppState.h"

#include <filesystem>
#include <system_error>

namespace quellora::editor {

const std::vector<Alarm>& StoreEditorServices::storedAlarms() const { return m_parts.state.alarms(); }
void StoreEditorServices::addAlarm(const Alarm& alarm) { m_parts.state.addAlarm(alarm); }
void StoreEditorServices::updateAlarm(const Alarm& alarm) { m_parts.state.updateAlarm(alarm); }
void StoreEditorServices::deleteAlarm(const Alarm& alarm) { m_parts.state.deleteAlarm(alarm); }
bool StoreEditorServices::use24HourClock() const { return m_parts.state.settings().use24HourClock; }
void StoreEditorServices::playTick() { m_parts.effects.play(AppSound::tick, 1.0f, Millis(0), "Tink"); }
void StoreEditorServices::playSaveSound()
{
    m_parts.effects.play(AppSound::on, 1.0f);
}
void StoreEditorServices::previewRing(const Alarm& alarm) { m_parts.controller.preview(alarm); }

void StoreEditorServices::previewSound(const AlarmSound& sound, float volume, Loudness loudness)
{
    m_parts.previewer.preview(sound, volume, loudness);
}

void StoreEditorServices::stopSoundPreview() { m_parts.previewer.stop(); }
bool StoreEditorServices::soundPreviewPlaying() const { return m_parts.previewer.isPlaying(); }
// This is the previewer's own signal, so listeners also hear of previews started outside the
// editor.
Signal<bool>& StoreEditorServices::soundPreviewPlayingChanged() { return m_parts.previewer.playingChanged; }
void StoreEditorServices::setSoundPreviewVolume(float volume) { m_parts.previewer.setVolume(volume); }

void StoreEditorServices::lookUpVideoTitle(const std::string& videoId,
                                           std::function<void(std::optional<std::string>)> done)
{
    // Without a lookup function `done` is never called, so a caller must not wait for an answer.
    if (m_parts.titleLookup)
        m_parts.titleLookup(videoId, std::move(done));
}

Result<ManagedSoundLibrary::ImportedSound> StoreEditorServices::importSound(const std::string& path)
{
    // An empty std::function would throw when called; the caller gets an ordinary failure with a
    // message instead.
    if (!m_parts.importer)
        return Result<ManagedSoundLibrary::ImportedSound>::failure("Sounds cannot be imported here.");
    return m_parts.importer(path);
}

void StoreEditorServices::deleteManagedSound(const std::string& storedName)
{
    const auto path = ManagedSoundLibrary::pathFor(storedName, m_parts.state.soundsDirectory());
    // No path for the name means nothing is deleted.
    if (!path)
        return;
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a file that is already gone or
    // locked does not interrupt the caller.
    std::filesystem::remove(*path, ignored);
}

} // namespace quellora::editor
