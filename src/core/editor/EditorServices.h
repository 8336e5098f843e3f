#pragma once

#include "core/model/Alarm.h"
#include "core/ports/AlarmAudio.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "core/util/Result.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quellora::editor {

// Everything the alarm editor reaches outside its draft: the store (the
// engine follows its changes by itself), the preview ring, the sound preview,
// the effect sounds and the import of a picked file. One call per step, so the
// order of a save or a delete is the order of these calls.
class EditorServices {
public:
    virtual ~EditorServices() = default;

    virtual const std::vector<Alarm>& storedAlarms() const = 0;
    virtual void addAlarm(const Alarm& alarm) = 0;
    virtual void updateAlarm(const Alarm& alarm) = 0;
    virtual void deleteAlarm(const Alarm& alarm) = 0;
    // The user's clock form, read each time a time is drawn.
    virtual bool use24HourClock() const = 0;

    // The "on" effect sound of a save.
    virtual void playSaveSound() = 0;

    // The wheel's tick, with the system's click as the fallback.
    virtual void playTick() = 0;

    // A preview ring of the whole alarm in the wake-up windows.
    virtual void previewRing(const Alarm& alarm) = 0;

    virtual void previewSound(const AlarmSound& sound, float volume, Loudness loudness) = 0;
    virtual void stopSoundPreview() = 0;
    virtual bool soundPreviewPlaying() const = 0;
    // Told when a preview starts or ends, also by itself after its few seconds.
    virtual Signal<bool>& soundPreviewPlayingChanged() = 0;
    virtual void setSoundPreviewVolume(float volume) = 0;

    // Looks up a video's title; `done` comes later, once, with the title or
    // nothing, unless the lookup was dropped.
    virtual void lookUpVideoTitle(const std::string& videoId,
                                  std::function<void(std::optional<std::string>)> done) = 0;

    // Copies a picked file into the managed sound folder.
    virtual Result<ManagedSoundLibrary::ImportedSound> importSound(const std::string& path) = 0;
    // Deletes one stored file of that folder; failures are ignored.
    virtual void deleteManagedSound(const std::string& storedName) = 0;
};

} // namespace quellora::editor
