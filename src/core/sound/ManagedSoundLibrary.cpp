/*
 * Keeps imported alarm sounds as renamed copies in one folder, resolves stored names back to
 * paths, and clears out copies no longer in use. An import checks size, then audio, then length
 * before it touches the folder, and probes the finished copy again. Both importing and playback
 * build their paths through pathFor, so one naming rule governs what is written and what is
 * opened.
 */
#include "core/sound/ManagedSoundLibrary.h"

#include "core/model/AlarmSound.h"
#include "core/util/Uuid.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace quellora::ManagedSoundLibrary {

namespace fs = std::filesystem;

namespace {

Result<ImportedSound> fail(ImportError error)
{
    return Result<ImportedSound>::failure(std::string(describe(error)));
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Must pass before the length check in importSound, which divides by the sample rate.
bool isPlayableLength(const AudioFileDecoder::Info& info)
{
    return info.frames >= 1 && info.sampleRate > 0.0;
}

} // namespace

std::string_view describe(ImportError error)
{
    switch (error) {
    case ImportError::fileTooLarge:
        return "This audio file is too large. Choose a file under 100 MB.";
    case ImportError::audioTooLong:
        return "This audio file is too long. Choose a sound under 15 minutes.";
    case ImportError::unreadableAudio:
        return "Quellora could not read this audio file. Try MP3, M4A, WAV, or AIFF.";
    }
    return {};
}

Result<ImportedSound> importSound(const std::string& source, const std::string& folder, AudioFileDecoder& decoder)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(source, error);
    if (error)
        return Result<ImportedSound>::failure(error.message());
    // The size is compared before the probe because probing decodes the file. A file of exactly
    // 104,857,600 bytes passes.
    if (size > maxFileBytes)
        return fail(ImportError::fileTooLarge);

    const auto info = decoder.probe(source);
    if (!info || !isPlayableLength(*info))
        return fail(ImportError::unreadableAudio);
    // Exactly 15 minutes passes.
    if (static_cast<double>(info->frames) / info->sampleRate > maxSeconds)
        return fail(ImportError::audioTooLong);

    fs::create_directories(folder, error);
    if (error)
        return Result<ImportedSound>::failure(error.message());

    const fs::path sourcePath(source);
    std::string filename = Uuid::generate().toString();
    std::string extension = sourcePath.extension().string();
    if (!extension.empty())
        filename += lowerCase(extension); // extension() keeps the dot
    const auto destination = pathFor(filename, folder);
    if (!destination)
        return fail(ImportError::unreadableAudio);

    // copy_options::none makes an existing destination an error instead of overwriting it. A copy
    // that fails partway may leave a partial file, hence the removal.
    if (!fs::copy_file(source, *destination, fs::copy_options::none, error) || error) {
        fs::remove(*destination, error);
        return fail(ImportError::unreadableAudio);
    }
    const auto copied = decoder.probe(*destination);
    if (!copied || copied->frames <= 0) {
        fs::remove(*destination, error);
        return fail(ImportError::unreadableAudio);
    }
    // Only the last suffix is dropped: "Rain.v2.MP3" is shown as "Rain.v2" and stored with ".mp3".
    return ImportedSound{filename, sourcePath.stem().string()};
}

bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
           && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> pathFor(const std::string& name, const std::string& folder)
{
    if (!isPlainName(name))
        return std::nullopt;
    // The plain-name check has to come first, since joining an absolute path with `/` would
    // discard the folder altogether.
    return (fs::path(folder) / name).string();
}

// Yields a path without checking that the file exists, so a deleted sound only shows up when it is
// opened.
std::optional<std::string> fileToPlay(const AlarmSound& sound, const std::string& folder)
{
    if (sound.kind != AlarmSound::Kind::custom || !sound.managedFilename)
        return std::nullopt;
    return pathFor(*sound.managedFilename, folder);
}

// A freshly imported file is deleted too unless its name is already in the set, so callers must
// include it before cleaning up. A folder that can't be listed is left alone.
void removeUnreferencedFiles(const std::set<std::string>& referencedFilenames, const std::string& folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return;
    // Stepping on with an error code: a listing that fails midway ends the
    // cleanup instead of throwing out of it.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.' || referencedFilenames.count(name))
            continue;
        // A separate error code keeps a failed deletion from being mistaken for a failed listing.
        std::error_code ignored;
        // symlink_status: a link to a folder is removed as a link; only a real
        // subfolder is emptied (remove_all does not follow links inside it).
        if (fs::is_directory(entry.symlink_status(ignored)))
            fs::remove_all(entry.path(), ignored);
        else
            fs::remove(entry.path(), ignored);
    }
}

} // namespace quellora::ManagedSoundLibrary
