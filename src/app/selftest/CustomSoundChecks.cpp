#include "app/selftest/RuleCheckSteps.h"

#include "core/model/AlarmSound.h"
#include "core/ports/EffectSounds.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "core/store/Persistence.h"
#include "platform/store/PosixStateStorage.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace quellora::app::selftest {

namespace {

namespace fs = std::filesystem;

// A custom sound picked by its path, as versions before the private library
// stored it.
AlarmSound legacySound()
{
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::custom;
    sound.tone = SynthTone::radar;
    sound.customPath = "/home/example/Downloads/alarm.mp3";
    sound.customDisplayName = "Legacy";
    return sound;
}

// The user's library, as a path only: nothing is read, made or removed there.
std::string userSoundLibrary()
{
    platform::PosixStateStorage storage;
    return Persistence(storage).soundsDirectory();
}

bool exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Imports the fixture into `library` with the real import and checks that the
// copy is there and that the clean-up removes it again. False, with nothing
// printed, when the fixture cannot be imported.
bool importAndRemove(const Check& check, const std::string& fixture, const std::string& library,
                     AudioFileDecoder& decoder)
{
    if (!exists(fixture))
        return false;
    const auto imported = attempt([&]() -> std::optional<ManagedSoundLibrary::ImportedSound> {
        auto result = ManagedSoundLibrary::importSound(fixture, library, decoder);
        if (!result)
            return std::nullopt;
        return std::move(result).value();
    });
    if (!imported)
        return false;
    const auto copy = ManagedSoundLibrary::pathFor(imported->filename, library);
    if (!copy)
        return false;
    check("custom sound is copied into the private library", exists(*copy));
    check("unreferenced custom sound can be removed", holds([&] {
              ManagedSoundLibrary::removeUnreferencedFiles({}, library);
              return !exists(*copy);
          }));
    return true;
}

} // namespace

void customSoundChecks(const Check& check, const RuleCheckResources& resources)
{
    const AlarmSound legacy = legacySound();
    check("legacy custom sound requires re-import", legacy.needsReimport());

    const std::string userLibrary = attempt([] { return userSoundLibrary(); });
    check("legacy custom sound cannot trigger a file permission prompt",
          !userLibrary.empty() && !ManagedSoundLibrary::fileToPlay(legacy, userLibrary));
    check("managed custom sound resolves inside Dovrel", holds([&] {
              const auto path = ManagedSoundLibrary::pathFor("test.mp3", userLibrary);
              return !userLibrary.empty() && path && fs::path(*path).parent_path() == fs::path(userLibrary);
          }));

    // The import works on a library of its own in a temporary folder, never on
    // the user's; the folder goes again whatever happened.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/Dovrel-SoundImport-XXXXXX"));
    const std::string fixture =
        resources.effectSoundsFolder + "/" + std::string(appSoundName(AppSound::welcome)) + ".wav";
    const std::string importLibrary = scratch.filePath(QStringLiteral("Sounds")).toStdString();
    const bool imported = scratch.isValid() && importAndRemove(check, fixture, importLibrary, resources.decoder);
    if (!imported)
        check("custom sound import fixture is available", false);
    scratch.remove();
}

} // namespace quellora::app::selftest
