/*
 * Each test drives an AlarmEditorController over recording fakes and compares the ordered log in
 * services.calls with an exact list. That pins down side effects, such as stopping the preview
 * before going home, as well as the final draft. Edits stay in the controller's draft until save()
 * writes them to the store; save(), cancel() and confirmDelete() end by going home, and closed()
 * then removes imported files that no saved alarm needs. Video titles arrive through callbacks
 * kept in services.titleLookups, so a test decides when, and in which order, they are answered.
 */
#include "core/editor/AlarmEditorController.h"
#include "support/fakes/RecordingEditorServices.h"

#include <gtest/gtest.h>

namespace quellora::editor {
namespace {

using testing::RecordingEditorServices;
using Calls = std::vector<std::string>;

// Builds a successful import result for the fake's table. The first name is the managed file,
// which later turns up in the draft and in the delete calls; the second is the one shown to the
// user.
ManagedSoundLibrary::ImportedSound imported(std::string name, std::string shown)
{
    return {std::move(name), std::move(shown)};
}

TEST(AlarmEditorController, SavingANewAlarmStoresItEnabledInTheFixedOrder)
{
    RecordingEditorServices services;
    Alarm draft;
    // Switched off on purpose: the "add enabled" entry and the last check then prove that saving a
    // new alarm turns it on, not that it was on already.
    draft.isEnabled = false;
    AlarmEditorController editor(services, draft, services.home());
    EXPECT_EQ(editor.title(), "New alarm");
    EXPECT_EQ(editor.saveTitle(), "Save alarm");

    editor.save();
    // The first stop silences the preview before the store is written. The second belongs to the
    // way out, since deleting and cancelling also end in "stop preview" and "home".
    EXPECT_EQ(services.calls, (Calls{"sound on", "stop preview", "add enabled", "stop preview", "home"}));
    EXPECT_TRUE(editor.draft().isEnabled);
}

TEST(AlarmEditorController, SavingAStoredAlarmUpdatesItAndKeepsItDisabled)
{
    RecordingEditorServices services;
    Alarm stored;
    stored.isEnabled = false;
    // The editor gets a draft whose alarm is already in the store. That is what makes this an
    // edit, with other titles and an update in place of an add.
    services.alarms = {stored};
    AlarmEditorController editor(services, stored, services.home());
    EXPECT_EQ(editor.title(), "Edit alarm");
    EXPECT_EQ(editor.saveTitle(), "Save changes");
    // A label of blanks has to reach the store unchanged, so saving must not trim it.
    editor.edit([](Alarm& alarm) { alarm.label = "  "; });

    editor.save();
    // The same order as for a new alarm, but the switch is left as it was: changing a disabled
    // alarm does not arm it.
    EXPECT_EQ(services.calls, (Calls{"sound on", "stop preview", "update disabled", "stop preview", "home"}));
    EXPECT_EQ(services.alarms.front().label, "  ");
}

TEST(AlarmEditorController, DeletingPlaysNoSoundAndStopsThePreviewLate)
{
    RecordingEditorServices services;
    Alarm stored;
    services.alarms = {stored};
    AlarmEditorController editor(services, stored, services.home());
    editor.confirmDelete();
    // The stored alarm goes first and the preview stops after it. Unlike save, there is no "sound
    // on" and no earlier stop.
    EXPECT_EQ(services.calls, (Calls{"delete", "stop preview", "home"}));
    EXPECT_TRUE(services.alarms.empty());
}

TEST(AlarmEditorController, CancelAfterTwoImportsDeletesOnlyTheUnsavedFiles)
{
    RecordingEditorServices services;
    Alarm other;
    other.sound.kind = AlarmSound::Kind::custom;
    // Another alarm's file, which this editor did not import. It must be missing from the delete
    // calls below.
    other.sound.managedFilename = "kept.mp3";
    Alarm stored;
    services.alarms = {other, stored};
    services.imports.emplace("/a/First.mp3", imported("first.mp3", "First"));
    services.imports.emplace("/a/Second.wav", imported("second.wav", "Second"));
    AlarmEditorController editor(services, stored, services.home());

    editor.importPicked(std::string("/a/First.mp3"));
    editor.importPicked(std::string("/a/Second.wav"));
    // The second import replaces the first in the draft, yet both files now exist and both have to
    // be tracked for the cleanup.
    EXPECT_EQ(customChipTitle(editor.draft()), "Second");
    // Drops the entries left by the two imports, so the list below holds just the way out.
    services.calls.clear();
    editor.cancel();
    editor.closed();
    // The first two entries come from cancel() and the rest from closed(): files are deleted after
    // the screen is gone, in the order they were imported. A cancelled draft keeps neither file.
    EXPECT_EQ(services.calls, (Calls{"stop preview", "home", "stop preview", "delete file first.mp3",
                                     "delete file second.wav"}));
    // The imports changed the draft alone, so the stored alarm still equals the copy taken at the
    // start.
    EXPECT_EQ(services.alarms.back(), stored);
}

TEST(AlarmEditorController, AfterSaveTheChosenImportStaysAndTheReplacedOneGoes)
{
    RecordingEditorServices services;
    services.imports.emplace("/a/First.mp3", imported("first.mp3", "First"));
    services.imports.emplace("/a/Second.wav", imported("second.wav", "Second"));
    AlarmEditorController editor(services, Alarm{}, services.home());
    editor.importPicked(std::string("/a/First.mp3"));
    editor.importPicked(std::string("/a/Second.wav"));
    // Saving makes second.wav the sound of a stored alarm. From here on that file belongs to the
    // alarm and not to the editor.
    editor.save();
    services.calls.clear();
    editor.closed();
    editor.closed(); // a second notice of the same way out does nothing more
    // Only first.mp3 goes: it was imported here but replaced before the save. Deleting second.wav
    // too would leave the new alarm without its sound.
    EXPECT_EQ(services.calls, (Calls{"stop preview", "delete file first.mp3"}));
}

TEST(AlarmEditorController, AFailedImportShowsItsTextAndLeavesTheDraft)
{
    RecordingEditorServices services;
    services.imports.emplace("/a/big.mp3", Result<ManagedSoundLibrary::ImportedSound>::failure(
                                               "This audio file is too large. Choose a file under 100 MB."));
    AlarmEditorController editor(services, Alarm{}, services.home());
    // A full copy, so that the comparison after the failed import covers every compared part of
    // the draft and not just the sound.
    const Alarm before = editor.draft();
    editor.importPicked(std::string("/a/big.mp3"));
    EXPECT_EQ(editor.draft(), before);
    EXPECT_EQ(editor.soundImportError(), "This audio file is too large. Choose a file under 100 MB.");
    editor.chooseTone(SynthTone::siren);
    EXPECT_TRUE(editor.soundImportError()) << "a tone choice keeps the error";
    // No path at all adds nothing. The failed import left no entry either, so closed() would have
    // no file to delete.
    editor.importPicked(std::nullopt);
    EXPECT_TRUE(editor.newlyImportedSounds().empty());
}

TEST(AlarmEditorController, ASuccessfulImportPreviewsAtEightTenthsAndRemoveGoesBackToRadar)
{
    RecordingEditorServices services;
    services.imports.emplace("/a/Morning Song.mp3", imported("x.mp3", "Morning Song"));
    AlarmEditorController editor(services, Alarm{}, services.home());
    // Set through edit() and not setExtraLoud(), which would start a preview of its own.
    editor.edit([](Alarm& alarm) { alarm.extraLoud = true; });
    editor.importPicked(std::string("/a/Morning Song.mp3"));
    // The import preview uses a fixed 0.8 and not the draft's default 0.85, and carries no "loud"
    // although the draft is extra loud. The log says "radar" because a custom sound still holds a
    // tone beside its file.
    EXPECT_EQ(services.calls.back(), "preview radar 0.800000");
    EXPECT_EQ(editor.soundMode(), SoundMode::custom);
    EXPECT_EQ(editor.draft().sound.managedFilename, "x.mp3");
    EXPECT_EQ(editor.draft().sound.customDisplayName, "Morning Song");

    editor.removeCustomSound();
    // The whole sound is compared, so the file name and the shown name must be gone as well as the
    // custom kind.
    EXPECT_EQ(editor.draft().sound, toneSound(SynthTone::radar));
    EXPECT_FALSE(services.playing);
}

TEST(AlarmEditorController, PreviewsFollowTheDraftAndTheVolumeFollowsOnlyWhilePlaying)
{
    RecordingEditorServices services;
    AlarmEditorController editor(services, Alarm{}, services.home());
    editor.setVolume(0.5);
    // -1 is the fake's value before any volume has been passed on.
    EXPECT_EQ(services.previewVolume, -1) << "nothing plays: only the draft changes";
    editor.volumeDragBegan();
    // Starting to drag starts the preview, at the volume the draft holds by then.
    EXPECT_EQ(services.calls.back(), "preview radar 0.500000");
    editor.setVolume(0.0);
    // While playing, the preview is kept at 0.05 or more so that it can be heard. The draft still
    // stores the 0.0 asked for, as the later previews show.
    EXPECT_FLOAT_EQ(services.previewVolume, 0.05f);
    editor.volumeDragBegan();
    EXPECT_EQ(services.calls.size(), 1u) << "a drag while playing does not restart";
    // Something is playing, so the button stops it. The next steps therefore begin from silence.
    editor.playOrStop();
    EXPECT_EQ(services.calls.back(), "stop preview");
    editor.setExtraLoud(true);
    // Switching extra loud starts a preview even from silence. It passes the draft's 0.0 as it is;
    // the 0.05 floor applies to volume changes during play.
    EXPECT_EQ(services.calls.back(), "preview radar 0.000000 loud");
    editor.setExtraLoud(false);
    EXPECT_EQ(services.calls.back(), "preview radar 0.000000");
}

TEST(AlarmEditorController, ToneAndVideoChipsMoveBetweenModes)
{
    RecordingEditorServices services;
    Alarm draft;
    draft.youtubeVideoID = "abcdefghijk";
    AlarmEditorController editor(services, draft, services.home());
    // The first mode comes from the draft: a stored video ID opens the editor in video mode.
    EXPECT_EQ(editor.soundMode(), SoundMode::video);
    editor.chooseTone(SynthTone::classic);
    EXPECT_EQ(editor.soundMode(), SoundMode::tone);
    // Choosing a tone gives up the video, or the alarm would still ring with it.
    EXPECT_FALSE(editor.draft().youtubeVideoID);
    editor.openVideoRow();
    // The row opens with no video ID in the draft yet, so the mode has to be held apart from the
    // draft. The tone chosen before is kept, and its preview stops.
    EXPECT_EQ(editor.soundMode(), SoundMode::video);
    EXPECT_EQ(editor.draft().sound.tone, SynthTone::classic);
    EXPECT_EQ(services.calls.back(), "stop preview");
}

TEST(AlarmEditorController, APastedLinkChoosesTheVideoAndAnUnknownOneIsReportedOnReturn)
{
    RecordingEditorServices services;
    Alarm draft;
    draft.sound = importedSound("mine.mp3", "Mine");
    AlarmEditorController editor(services, draft, services.home());
    editor.openVideoRow();
    // The flag tells typing (false) from pressing Return (true). A half-typed link is wrong for a
    // moment anyway, so typing raises no error, and emptying the field clears one.
    editor.setVideoLink("not a link", false);
    EXPECT_FALSE(editor.videoLinkWrong()) << "typing is not reported";
    editor.setVideoLink("not a link", true);
    EXPECT_TRUE(editor.videoLinkWrong());
    editor.setVideoLink("", false);
    EXPECT_FALSE(editor.videoLinkWrong());

    // A good link is taken while typing, without Return. The ID is the part after the host, and
    // "?t=3" is left out. The field is then emptied because the video has been chosen.
    editor.setVideoLink("https://youtu.be/dQw4w9WgXcQ?t=3", false);
    EXPECT_EQ(editor.draft().youtubeVideoID, "dQw4w9WgXcQ");
    EXPECT_EQ(editor.draft().sound, toneSound(SynthTone::radar)) << "a custom sound gives way to Radar";
    EXPECT_TRUE(editor.videoLink().empty());
    EXPECT_EQ(editor.soundMode(), SoundMode::video);
    // An assertion, since the next lines index into the list and call the stored callback.
    ASSERT_EQ(services.titleLookups.size(), 1u);
    EXPECT_EQ(services.titleLookups[0].first, "dQw4w9WgXcQ");
    services.titleLookups[0].second(std::string("<b>Song</b>"));
    // The title is kept exactly as received: tags are plain text here and are not stripped.
    EXPECT_EQ(editor.videoTitle(), "<b>Song</b>");

    // Unlike chooseTone(), this changes the tone under the video and keeps the video ID. The
    // preview plays at the draft's default volume of 0.85.
    editor.chooseFallbackTone(SynthTone::beacon);
    EXPECT_EQ(services.calls.back(), "preview beacon 0.850000");
    EXPECT_EQ(editor.draft().youtubeVideoID, "dQw4w9WgXcQ") << "the fallback keeps the video";

    editor.changeVideo();
    EXPECT_FALSE(editor.draft().youtubeVideoID);
    EXPECT_FALSE(editor.videoTitle());
    // With the ID gone the mode still says video, so the link field can show again. It takes a
    // tone choice to leave the mode.
    EXPECT_EQ(editor.soundMode(), SoundMode::video) << "the field returns";
    editor.chooseTone(SynthTone::classic);
    EXPECT_EQ(editor.soundMode(), SoundMode::tone);
}

TEST(AlarmEditorController, ATitleForAnOlderVideoOrAClosedEditorIsDropped)
{
    RecordingEditorServices services;
    Alarm draft;
    draft.youtubeVideoID = "aaaaaaaaaaa";
    {
        // The inner block ends the editor's life while services and its pending callbacks live on.
        AlarmEditorController editor(services, draft, services.home());
        ASSERT_EQ(services.titleLookups.size(), 1u) << "a stored video's title is asked for at once";
        editor.changeVideo();
        editor.setVideoLink("https://www.youtube.com/watch?v=bbbbbbbbbbb", false);
        ASSERT_EQ(services.titleLookups.size(), 2u);
        // The answer for the first video comes after the second was chosen. Taking it would put
        // the old title beside the new video.
        services.titleLookups[0].second(std::string("Old"));
        EXPECT_FALSE(editor.videoTitle());
        services.titleLookups[1].second(std::nullopt);
        EXPECT_FALSE(editor.videoTitle()) << "a failed lookup leaves no title";
        editor.changeVideo();
        // Leaves a third lookup unanswered when the block closes. It is the one answered below.
        editor.setVideoLink("https://youtu.be/ccccccccccc", false);
    }
    services.titleLookups.back().second(std::string("Late")); // must not reach the gone editor
}

} // namespace
} // namespace quellora::editor
