/*
 * Answers the editor from plain fields the test fills in, and writes most calls as short texts
 * into one list, so a test can check both what was asked and in which order. Adding, updating and
 * deleting also change the stored alarms, so later reads see the result. Title lookups are the
 * exception to the immediate answers: they wait until the test calls their callback.
 */
#pragma once

#include "core/editor/EditorServices.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quellora::testing {

// The editor's outside world as a log of calls, with a list of stored alarms
// and imports that answer as the test sets them up.
class RecordingEditorServices final : public editor::EditorServices {
public:
    std::vector<std::string> calls;
    std::vector<Alarm> alarms;
    bool playing = false;
    // Stays at -1 until setSoundPreviewVolume is called; that call shows up here and not in
    // `calls`.
    float previewVolume = -1;
    std::map<std::string, Result<ManagedSoundLibrary::ImportedSound>> imports;

    const std::vector<Alarm>& storedAlarms() const override { return alarms; }
    void addAlarm(const Alarm& alarm) override
    {
        calls.push_back(alarm.isEnabled ? "add enabled" : "add disabled");
        alarms.push_back(alarm);
    }
    void updateAlarm(const Alarm& alarm) override
    {
        calls.push_back(alarm.isEnabled ? "update enabled" : "update disabled");
        // An id that isn't stored changes nothing, though the update is still logged.
        for (Alarm& stored : alarms)
            if (stored.id == alarm.id)
                stored = alarm;
    }
    void deleteAlarm(const Alarm& alarm) override
    {
        calls.push_back("delete");
        std::erase_if(alarms, [&](const Alarm& stored) { return stored.id == alarm.id; });
    }
    bool use24Hour = false;
    bool use24HourClock() const override { return use24Hour; }
    void playTick() override { calls.push_back("tick sound"); }
    void playSaveSound() override { calls.push_back("sound on"); }
    // The editor's way home, logged with the rest.
    std::function<void()> home() { return [this] { calls.push_back("home"); }; }
    void previewRing(const Alarm&) override { calls.push_back("preview ring"); }
    void previewSound(const AlarmSound& sound, float volume, Loudness loudness) override
    {
        // std::to_string writes six decimals, so a volume of 0.5 is logged as "0.500000", followed
        // by " loud" for extra loud.
        calls.push_back(std::string("preview ") + std::string(rawValue(sound.tone)) + " " + std::to_string(volume)
                        + (loudness == Loudness::extraLoud ? " loud" : ""));
        playing = true;
    }
    void stopSoundPreview() override
    {
        calls.push_back("stop preview");
        playing = false;
    }
    bool soundPreviewPlaying() const override { return playing; }
    // Starting or stopping a preview changes `playing` alone; a test that wants listeners told
    // notifies this signal itself.
    Signal<bool> playingChanged;
    Signal<bool>& soundPreviewPlayingChanged() override { return playingChanged; }
    void setSoundPreviewVolume(float volume) override { previewVolume = volume; }
    // Title lookups not yet answered, oldest first.
    std::vector<std::pair<std::string, std::function<void(std::optional<std::string>)>>> titleLookups;
    void lookUpVideoTitle(const std::string& videoId, std::function<void(std::optional<std::string>)> done) override
    {
        // Only stored: nothing is called back until the test invokes the second member of the
        // pair.
        titleLookups.emplace_back(videoId, std::move(done));
    }
    Result<ManagedSoundLibrary::ImportedSound> importSound(const std::string& path) override
    {
        calls.push_back("import " + path);
        auto found = imports.find(path);
        // A path the test has not set up fails with "missing"; a path that is set up returns its
        // result as it stands, a failure included.
        if (found == imports.end())
            return Result<ManagedSoundLibrary::ImportedSound>::failure("missing");
        return found->second;
    }
    void deleteManagedSound(const std::string& storedName) override { calls.push_back("delete file " + storedName); }
};

} // namespace quellora::testing
