/*
 * Binds the editor's service interface to the running program through one bundle of references and
 * functions given at construction. The calls work on those shared objects directly, so a change
 * made through the editor is a change to the program's own store, and no second copy of the alarms
 * is kept here.
 */
#pragma once

#include "core/editor/EditorServices.h"

#include <functional>

namespace quellora {
// Declarations are enough because the header only holds references; the source file includes the
// full types it calls.
class AlarmController;
class AppState;
class EffectSounds;
class SoundPreviewer;
} // namespace quellora

namespace quellora::editor {

// The editor's outside world in the running program: the one store, the one
// ring controller and the process-wide previewer.
class StoreEditorServices final : public EditorServices {
public:
    using Importer = std::function<Result<ManagedSoundLibrary::ImportedSound>(const std::string& path)>;
    using TitleLookup =
        std::function<void(const std::string& videoId, std::function<void(std::optional<std::string>)> done)>;

    // The four references must be bound when the bundle is built, and what they refer to must
    // outlive the services object. The two functions may be left empty: importing then fails with
    // a message, and a title lookup gets no answer.
    struct Parts {
        AppState& state;
        AlarmController& controller;
        SoundPreviewer& previewer;
        EffectSounds& effects;
        Importer importer;
        TitleLookup titleLookup;
    };
    // The move hands over the two functions; the references still point to the same objects.
    explicit StoreEditorServices(Parts parts) : m_parts(std::move(parts)) {}

    const std::vector<Alarm>& storedAlarms() const override;
    void addAlarm(const Alarm& alarm) override;
    void updateAlarm(const Alarm& alarm) override;
    void deleteAlarm(const Alarm& alarm) override;
    bool use24HourClock() const override;
    void playSaveSound() override;
    void playTick() override;
    void previewRing(const Alarm& alarm) override;
    void previewSound(const AlarmSound& sound, float volume, Loudness loudness) override;
    void stopSoundPreview() override;
    bool soundPreviewPlaying() const override;
    Signal<bool>& soundPreviewPlayingChanged() override;
    void setSoundPreviewVolume(float volume) override;
    void lookUpVideoTitle(const std::string& videoId,
                          std::function<void(std::optional<std::string>)> done) override;
    Result<ManagedSoundLibrary::ImportedSound> importSound(const std::string& path) override;
    void deleteManagedSound(const std::string& storedName) override;

private:
    Parts m_parts;
};

} // namespace quellora::editor
