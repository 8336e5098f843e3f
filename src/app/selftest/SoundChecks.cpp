/*
 * Checks what the sound bank asks for, by driving a muted bank and comparing its record of sounds
 * with the expected list, and whether the effect sounds can be loaded from the installed folder.
 * One bank and one settings object serve the checks in turn, so changes stay: the voice is
 * switched off first, the effects after it, and neither is switched back. The companion's voice
 * follows by timer, so the touch checks run the main loop as well.
 */
#include "app/selftest/SoundChecks.h"

#include "app/selftest/GuardedOutcome.h"
#include "app/selftest/MainLoopRun.h"
#include "app/selftest/QuietSoundBank.h"
#include "app/selftest/SelfTestGroups.h"
#include "core/model/Settings.h"
#include "core/sound/EffectSoundSynth.h"
#include "platform/sound/PulseEffectSounds.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quellora::app::selftest {

namespace {

// Long enough for the companion's voice, which follows its note after 0.18 s.
constexpr std::chrono::milliseconds voiceDelayRun{300};

constexpr AppSound boops[] = {AppSound::boop1, AppSound::boop2, AppSound::boop3};

bool isBoop(AppSound sound)
{
    return std::find(std::begin(boops), std::end(boops), sound) != std::end(boops);
}

std::string carriedSoundsDescription(const std::vector<AppSound>& missing)
{
    std::string description = "the app carries every one of its sounds";
    if (missing.empty())
        return description;
    description += " (missing: [";
    // With two sounds missing, the text ends in a bracketed list of two quoted names with a comma
    // between them.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0)
            description += ", ";
        description += '"' + std::string(appSoundName(missing[i])) + '"';
    }
    return description + "])";
}

} // namespace

std::optional<std::string> carriedEffectSoundsFolder()
{
    const QFileInfo sounds(QString::fromStdString(platform::installedEffectSoundsFolder()));
    // Tests the parent folder, not the sounds folder itself. With the parent there and the sounds
    // folder gone, the path is still returned, so the loading check runs instead of being skipped.
    if (!QFileInfo(sounds.absolutePath()).isDir())
        return std::nullopt;
    return sounds.absoluteFilePath().toStdString();
}

void soundChecks(const Check& check, const std::optional<std::string>& soundsFolder)
{
    QuietSoundBank sounds;
    SoundBank& bank = sounds.bank();
    Settings settings;
    // The source copies the current values whenever it is called, which is how later checks switch
    // the voice and the effects off.
    bank.setSettingsSource([&settings] { return settings; });
    const auto asked = [&bank] { return bank.asked(); };

    check("the self test itself is never heard", bank.isMuted());

    check("right answers climb one note at a time and stay at the top after the fifth", guardedOutcome([&] {
              sounds.reset();
              // Seven answers: five climb from right1 to right5, and the last two repeat right5.
              for (int answer = 0; answer < 7; ++answer)
                  bank.playAnswerChime();
              return asked() == std::vector<AppSound>{AppSound::right1, AppSound::right2, AppSound::right3,
                                                      AppSound::right4, AppSound::right5, AppSound::right5,
                                                      AppSound::right5};
          }));

    check("a new ring starts again from the bottom note", guardedOutcome([&] {
              sounds.reset();
              bank.playAnswerChime();
              bank.playAnswerChime();
              // Resets only the chime position; sounds.reset() would also clear the two notes the
              // comparison still needs.
              bank.resetAnswerChimes();
              bank.playAnswerChime();
              return asked() == std::vector<AppSound>{AppSound::right1, AppSound::right2, AppSound::right1};
          }));

    check("touched while asleep, the companion answers with a note and a yawn", guardedOutcome([&] {
              sounds.reset();
              bank.companionTouched(true, false);
              // The voice comes 0.18 s after the note, so without this run the record would hold
              // the note alone.
              runMainLoopFor(voiceDelayRun);
              const auto heard = asked();
              return heard.size() == 2 && isBoop(heard[0]) && heard[1] == AppSound::yawn;
          }));

    check("touched while wilted, it sounds sad", guardedOutcome([&] {
              sounds.reset();
              bank.companionTouched(false, true);
              runMainLoopFor(voiceDelayRun);
              return !asked().empty() && asked().back() == AppSound::sad;
          }));

    check("two touches in a row never play the same note", guardedOutcome([&] {
              sounds.reset();
              std::vector<AppSound> notes;
              bool noted = true;
              for (int touch = 0; touch < 12; ++touch) {
                  bank.companionTouched(false, false);
                  // The voice is still pending, so the last sound asked for is the note.
                  if (asked().empty())
                      noted = false;
                  else
                      notes.push_back(asked().back());
              }
              // Lets the pending voices finish before the record is cleared. The next check does
              // not reset and relies on starting from an empty record.
              runMainLoopFor(voiceDelayRun);
              sounds.reset();
              return noted && std::adjacent_find(notes.begin(), notes.end()) == notes.end();
          }));

    check("with the voice off, the sounds stay and the companion says nothing", guardedOutcome([&] {
              settings.companionVoice = false;
              bank.play(AppSound::sunrise, 1.0f);
              bank.play(AppSound::grumpy, 1.0f);
              // Of the two sounds only grumpy counts as voice, so sunrise alone is on record.
              return asked() == std::vector<AppSound>{AppSound::sunrise};
          }));

    check("with sounds off, nothing is asked for", guardedOutcome([&] {
              settings.soundEffects = false;
              sounds.reset();
              bank.play(AppSound::sunrise, 1.0f);
              bank.playAnswerChime();
              bank.companionTouched(false, false);
              // Gives a voice that was scheduled despite the setting time to show up before the
              // record is read.
              runMainLoopFor(voiceDelayRun);
              return asked().empty();
          }));

    check("sounds and the voice are on unless someone turns them off", guardedOutcome([] {
              const Settings defaults;
              // The raw fields are unset by default and the effective values turn unset into on,
              // whereas an explicit false means off.
              return !defaults.soundEffects && !defaults.companionVoice && defaults.effectiveSoundEffects()
                     && defaults.effectiveCompanionVoice();
          }));

    if (soundsFolder) {
        std::vector<AppSound> missing;
        // A throw makes looked false, so a list cut short cannot pass as complete.
        const bool looked = guardedOutcome([&] {
            for (const auto sound : EffectSoundSynth::allAppSounds)
                if (!platform::loadEffectSound(*soundsFolder, sound))
                    missing.push_back(sound);
            return true;
        });
        check(carriedSoundsDescription(missing), looked && missing.empty());
    }
}

void soundChecks(const Check& check)
{
    soundChecks(check, carriedEffectSoundsFolder());
}

} // namespace quellora::app::selftest
