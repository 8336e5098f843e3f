/*
 * Holds a working copy of one alarm and applies the editor's actions to it; stored alarms are
 * changed only through save() and confirmDelete(). Edits end with changed(), and choosing a tone
 * or importing a file also starts a preview. Code that may alter the draft's video calls
 * followVideoTitle(), which keeps the shown title in step with it. Leaving by save, delete or
 * cancel stops the preview and goes home, while closed() also deletes imported files that no
 * stored alarm uses, so a save has to come before it.
 */
#include "core/editor/AlarmEditorController.h"

#include "core/ringing/VideoLink.h"

#include <algorithm>

namespace quellora::editor {

namespace {

Loudness loudnessOf(bool extraLoud)
{
    return extraLoud ? Loudness::extraLoud : Loudness::normal;
}

// The volume of a freshly imported sound's first preview.
constexpr float importPreviewVolume = 0.8f;

} // namespace

AlarmEditorController::AlarmEditorController(EditorServices& services, Alarm alarm, std::function<void()> goHome)
    : m_services(services), m_goHome(std::move(goHome)), m_draft(std::move(alarm))
{
    m_previewPlaying = m_services.soundPreviewPlayingChanged().connect([this](bool) { changed(); });
    // The alarm may arrive with a video already set, so its title is asked for at once.
    followVideoTitle();
}

void AlarmEditorController::edit(const std::function<void(Alarm&)>& change)
{
    change(m_draft);
    // The change may touch any field, the video included, so the title is checked after every
    // edit.
    followVideoTitle();
    changed();
}

bool AlarmEditorController::existsInStore() const
{
    const auto& alarms = m_services.storedAlarms();
    // Matches by id alone, so a draft whose other fields were edited still counts as stored.
    return std::any_of(alarms.begin(), alarms.end(), [&](const Alarm& alarm) { return alarm.id == m_draft.id; });
}

void AlarmEditorController::save()
{
    m_services.playSaveSound();
    m_services.stopSoundPreview();
    if (existsInStore()) {
        m_services.updateAlarm(m_draft);
    } else {
        // A new alarm is switched on when saved; a stored one keeps the draft's own setting.
        m_draft.isEnabled = true;
        m_services.addAlarm(m_draft);
    }
    m_services.stopSoundPreview();
    goHome();
}

void AlarmEditorController::confirmDelete()
{
    m_services.deleteAlarm(m_draft);
    m_services.stopSoundPreview();
    goHome();
}

void AlarmEditorController::cancel()
{
    m_services.stopSoundPreview();
    goHome();
}

void AlarmEditorController::goHome()
{
    if (m_goHome)
        m_goHome();
}

void AlarmEditorController::preview()
{
    m_services.previewRing(m_draft);
}

void AlarmEditorController::closed()
{
    if (m_closed)
        return;
    // Set first, so that a repeated call does nothing.
    m_closed = true;
    m_services.stopSoundPreview();
    cleanupUnsavedImports();
}

// Compares this session's imports with the files that stored alarms name. If the user imports A,
// then B, and saves, A is deleted and B stays; after a cancel both go, unless another alarm uses
// them.
void AlarmEditorController::cleanupUnsavedImports()
{
    std::set<std::string> referenced;
    for (const Alarm& alarm : m_services.storedAlarms()) {
        if (alarm.sound.managedFilename)
            referenced.insert(*alarm.sound.managedFilename);
    }
    for (const std::string& name : m_newlyImported) {
        if (referenced.count(name) == 0 && ManagedSoundLibrary::isPlainName(name))
            m_services.deleteManagedSound(name);
    }
    m_newlyImported.clear();
}

void AlarmEditorController::previewDraft(float volume, Loudness loudness)
{
    m_services.previewSound(m_draft.sound, volume, loudness);
}

void AlarmEditorController::chooseTone(SynthTone tone)
{
    leaveVideo();
    m_draft.sound = toneSound(tone);
    previewDraft(previewVolume(m_draft.volume), loudnessOf(m_draft.extraLoud));
    changed();
}

void AlarmEditorController::openVideoRow()
{
    m_services.stopSoundPreview();
    m_videoRowOpen = true;
    changed();
}

void AlarmEditorController::leaveVideo()
{
    // A tone and a video exclude each other here, so the video, its row and any half-typed link
    // are all cleared. chooseFallbackTone() is the way to change the tone and keep the video.
    m_draft.youtubeVideoID.reset();
    m_videoRowOpen = false;
    m_videoLink.clear();
    m_videoLinkWrong = false;
    followVideoTitle();
    changed();
}

void AlarmEditorController::setVideoLink(const std::string& link, bool submitted)
{
    m_videoLink = link;
    applyVideoLink(submitted);
    changed();
}

void AlarmEditorController::applyVideoLink(bool submitted)
{
    if (m_videoLink.empty()) {
        m_videoLinkWrong = false;
        return;
    }
    const auto id = videoIdFromLink(m_videoLink);
    if (!id) {
        // An unfinished link is not marked wrong while it is being typed, only on submit. The mark
        // then stays until the field is empty or holds a link with a readable id.
        if (submitted)
            m_videoLinkWrong = true;
        return;
    }
    m_draft.youtubeVideoID = *id;
    // A video needs a built-in tone as its fallback, so an imported sound gives way to radar.
    if (m_draft.sound.kind == AlarmSound::Kind::custom)
        m_draft.sound = toneSound(SynthTone::radar);
    m_videoLink.clear();
    m_videoLinkWrong = false;
    followVideoTitle();
}

void AlarmEditorController::changeVideo()
{
    m_draft.youtubeVideoID.reset();
    m_videoTitle.reset();
    m_videoRowOpen = true;
    followVideoTitle();
    changed();
}

SynthTone AlarmEditorController::fallbackTone() const
{
    return m_draft.sound.kind == AlarmSound::Kind::custom ? SynthTone::radar : m_draft.sound.tone;
}

void AlarmEditorController::chooseFallbackTone(SynthTone tone)
{
    m_draft.sound = toneSound(tone);
    previewDraft(previewVolume(m_draft.volume), loudnessOf(m_draft.extraLoud));
    changed();
}

void AlarmEditorController::followVideoTitle()
{
    // Nothing to do when the video is the one last asked about; edits to other fields therefore
    // start no new lookup.
    if (m_draft.youtubeVideoID == m_titleAskedFor)
        return;
    // Recorded before the lookup starts, so that an answer delivered at once passes the id check
    // in the callback.
    m_titleAskedFor = m_draft.youtubeVideoID;
    m_videoTitle.reset();
    if (!m_titleAskedFor)
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_services.lookUpVideoTitle(*m_titleAskedFor,
                                [this, alive, id = *m_titleAskedFor](std::optional<std::string> title) {
                                    // The weak pointer is tested first, since no member may be
                                    // touched once the controller is gone. The id test drops a
                                    // late answer for video A when the user has moved on to B.
                                    if (alive.expired() || m_titleAskedFor != id)
                                        return;
                                    m_videoTitle = std::move(title);
                                    changed();
                                });
}

void AlarmEditorController::importPicked(const std::optional<std::string>& path)
{
    if (!path || path->empty())
        return;
    auto imported = m_services.importSound(*path);
    if (!imported) {
        // A failed import leaves the draft's sound as it was and only shows the message.
        m_soundImportError = imported.message();
        changed();
        return;
    }
    // Remembered so that closed() can delete the file if no stored alarm ends up using it.
    m_newlyImported.insert(imported->filename);
    m_draft.sound = importedSound(imported->filename, imported->displayName);
    m_soundImportError.reset();
    previewDraft(importPreviewVolume, Loudness::normal);
    changed();
}

void AlarmEditorController::removeCustomSound()
{
    m_services.stopSoundPreview();
    m_draft.sound = toneSound(SynthTone::radar);
    m_soundImportError.reset();
    changed();
}

void AlarmEditorController::setVolume(double volume)
{
    if (volume == m_draft.volume)
        return;
    m_draft.volume = volume;
    // A running preview follows the slider without restarting, and never goes below the
    // previewer's quietest level.
    if (m_services.soundPreviewPlaying())
        m_services.setSoundPreviewVolume(std::max(previewVolume(volume), SoundPreviewer::quietest));
    changed();
}

void AlarmEditorController::volumeDragBegan()
{
    // Starts a preview only if none is playing, so the drag has something to be heard on;
    // setVolume() then adjusts it.
    if (!m_services.soundPreviewPlaying())
        previewDraft(previewVolume(m_draft.volume), loudnessOf(m_draft.extraLoud));
}

void AlarmEditorController::playOrStop()
{
    if (m_services.soundPreviewPlaying())
        m_services.stopSoundPreview();
    else
        previewDraft(previewVolume(m_draft.volume), loudnessOf(m_draft.extraLoud));
    changed();
}

void AlarmEditorController::setExtraLoud(bool on)
{
    m_draft.extraLoud = on;
    previewDraft(previewVolume(m_draft.volume), loudnessOf(on));
    changed();
}

} // namespace quellora::editor
