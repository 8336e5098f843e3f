/*
 * Turns a request for a sound into a decoded buffer and a one-shot stream on the default output.
 * The program's own sounds are WAV files from one folder and stay in memory, while picked files
 * and theme sounds are decoded on each request. All three kinds end in start(), which keeps one
 * stream per key in m_playing; the prefixes "file:" and "system:" keep a file or theme sound from
 * replacing one of the program's own. A timer later erases the entry and its stream.
 */
#include "platform/sound/PulseEffectSounds.h"

#include "core/sound/AlarmRenderer.h"
#include "core/sound/AudioFileDecoder.h"
#include "core/sound/AudioSource.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "core/sound/WavFile.h"
#include "platform/sound/SoundOutputs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>

namespace quellora::platform {

std::string installedEffectSoundsFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/dovrel/Sounds");
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside).toStdString();
    const QString system =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "dovrel/Sounds", QStandardPaths::LocateDirectory);
    // With neither folder present the path beside the program is returned all the same, so the
    // result is not empty and the absence shows when a sound is read.
    return system.isEmpty() ? QDir::cleanPath(beside).toStdString() : system.toStdString();
}

std::string installedResourcesFolder()
{
    // cleanPath() folds the ".." as text: "/usr/share/dovrel/Sounds/.." becomes
    // "/usr/share/dovrel".
    return QDir::cleanPath(QString::fromStdString(installedEffectSoundsFolder()) + QStringLiteral("/..")).toStdString();
}

std::optional<AudioBuffer> loadEffectSound(const std::string& folder, AppSound sound)
{
    auto buffer = WavFile::read(folder + "/" + std::string(appSoundName(sound)) + ".wav");
    if (!buffer || buffer->empty())
        return std::nullopt;
    return std::move(buffer).value();
}

PulseEffectSounds::PulseEffectSounds(SoundOutputs& outputs, AudioFileDecoder& decoder, TimerService& timers,
                                     std::string folder)
    : m_outputs(outputs), m_decoder(decoder), m_timers(timers), m_folder(std::move(folder))
{
}

// Defined here because destroying the unique_ptr in Playing needs the complete AudioStream, which
// the header only declares.
PulseEffectSounds::~PulseEffectSounds() = default;

std::shared_ptr<const AudioBuffer> PulseEffectSounds::load(AppSound sound)
{
    auto loaded = m_loaded.find(sound);
    if (loaded == m_loaded.end()) {
        // A missing file is looked for again next time.
        auto buffer = loadEffectSound(m_folder, sound);
        if (!buffer)
            return nullptr;
        loaded = m_loaded.emplace(sound, std::make_shared<const AudioBuffer>(std::move(*buffer))).first;
    }
    return loaded->second;
}

// Asking also loads the sound and keeps it, so a play() that follows does not read the file again.
bool PulseEffectSounds::has(AppSound sound)
{
    return load(sound) != nullptr;
}

bool PulseEffectSounds::play(AppSound sound, float volume)
{
    auto buffer = load(sound);
    if (!buffer)
        return false;
    start(std::string(appSoundName(sound)), std::move(buffer), volume);
    return true;
}

bool PulseEffectSounds::playFile(const std::string& path, float volume)
{
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        return false;
    auto buffer = m_decoder.decode(path);
    if (!buffer || buffer->empty())
        return false;
    start("file:" + path, std::make_shared<const AudioBuffer>(std::move(buffer).value()), volume);
    return true;
}

bool PulseEffectSounds::playSystemSound(const std::string& name, float volume)
{
    // The name becomes part of a path below, so it is checked before any lookup.
    if (!ManagedSoundLibrary::isPlainName(name))
        return false;
    for (const auto* extension : {".oga", ".ogg", ".wav"}) {
        const QString file =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   "sounds/freedesktop/stereo/" + QString::fromStdString(name) + extension);
        // A file that is not found, does not decode or is empty gives way to the next extension.
        if (file.isEmpty())
            continue;
        auto buffer = m_decoder.decode(file.toStdString());
        if (!buffer || buffer->empty())
            continue;
        start("system:" + name, std::make_shared<const AudioBuffer>(std::move(buffer).value()), volume);
        return true;
    }
    return false;
}

void PulseEffectSounds::start(const std::string& key, std::shared_ptr<const AudioBuffer> buffer, float volume)
{
    // Replacing the stream stops the one still sounding.
    m_playing.erase(key);
    // Must be computed before the buffer is moved into the source. Multiplying by 1000 before
    // dividing keeps fractions of a second: half a sample rate's worth of frames gives 500 ms, not
    // 0.
    const auto length = std::chrono::milliseconds(static_cast<long long>(buffer->frames() * 1000 / sampleRateHz));
    auto stream = m_outputs.play(std::nullopt, std::make_shared<OneShotSource>(std::move(buffer), clampVolume(volume)));
    // On failure the key stays without an entry, and the previous stream is already gone.
    if (!stream)
        return;
    Playing& playing = m_playing[key];
    playing.stream = std::move(stream).value();
    // Closed a little after its last frame has been heard.
    playing.cleanup = m_timers.once(length + Millis(500), [this, key] { m_playing.erase(key); });
}

} // namespace quellora::platform
