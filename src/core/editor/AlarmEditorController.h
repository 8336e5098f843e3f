#pragma once

#include "core/editor/EditorRules.h"
#include "core/editor/EditorServices.h"
#include "core/model/Alarm.h"
#include "core/sound/SoundPreviewer.h"
#include "core/util/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quellora::editor {

// One visit of the alarm editor: the draft that every card changes, the view
// state around it, and the actions that leave the screen. The store is
// written only by save() and confirmDelete(); closed() tidies up whatever way
// the screen was left.
class AlarmEditorController {
public:
    // `goHome` returns the window to the home screen.
    AlarmEditorController(EditorServices& services, Alarm alarm, std::function<void()> goHome);

    const Alarm& draft() const { return m_draft; }
    // Changes the draft and tells the cards to redraw.
    void edit(const std::function<void(Alarm&)>& change);

    // Decided afresh against the store each time.
    bool existsInStore() const;
    std::string title() const { return existsInStore() ? "Edit alarm" : "New alarm"; }
    std::string saveTitle() const { return existsInStore() ? "Save changes" : "Save alarm"; }

    void save();
    // After "Delete" in the confirmation.
    void confirmDelete();
    void cancel();
    void preview();
    // The screen went away, by any way out: the preview stops and sounds
    // imported during the visit that no stored alarm names are deleted.
    void closed();

    // ---- Sound card
    bool videoRowOpen() const { return m_videoRowOpen; }
    SoundMode soundMode() const { return editor::soundMode(m_draft, m_videoRowOpen); }
    const std::optional<std::string>& soundImportError() const { return m_soundImportError; }
    const std::set<std::string>& newlyImportedSounds() const { return m_newlyImported; }
    bool soundPreviewPlaying() const { return m_services.soundPreviewPlaying(); }

    void chooseTone(SynthTone tone);
    void openVideoRow();
    // Leaves video mode: the video is dropped and its row closes.
    void leaveVideo();

    // ---- Video row
    const std::string& videoLink() const { return m_videoLink; }
    bool videoLinkWrong() const { return m_videoLinkWrong; }
    // The chosen video's title once the lookup answered.
    const std::optional<std::string>& videoTitle() const { return m_videoTitle; }
    // The link field's text changed (`submitted` false) or Return was pressed.
    void setVideoLink(const std::string& link, bool submitted);
    // "Change": back to an empty link field.
    void changeVideo();
    // The tone the video falls back to, and its choice (with a preview).
    SynthTone fallbackTone() const;
    void chooseFallbackTone(SynthTone tone);
    // The picked file (or none when the dialog was cancelled).
    void importPicked(const std::optional<std::string>& path);
    void removeCustomSound();
    void setVolume(double volume);
    void volumeDragBegan();
    void playOrStop();
    void setExtraLoud(bool on);

    // The draft or the view state changed.
    Signal<> changed;

private:
    void goHome();
    void applyVideoLink(bool submitted);
    // The title follows the draft's video: a new id asks again, an old answer is dropped.
    void followVideoTitle();
    void previewDraft(float volume, Loudness loudness);
    void cleanupUnsavedImports();

    EditorServices& m_services;
    std::function<void()> m_goHome;
    Alarm m_draft;
    std::set<std::string> m_newlyImported;
    std::optional<std::string> m_soundImportError;
    bool m_videoRowOpen = false;
    std::string m_videoLink;
    bool m_videoLinkWrong = false;
    std::optional<std::string> m_videoTitle;
    std::optional<std::string> m_titleAskedFor;
    // Answers that arrive after the editor closed find this gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_closed = false;
    Connection m_previewPlaying;
};

} // namespace quellora::editor
