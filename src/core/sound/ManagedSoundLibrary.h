#pragma once

#include "core/sound/AudioFileDecoder.h"
#include "core/util/Result.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quellora {
struct AlarmSound;
}

namespace quellora::ManagedSoundLibrary {

// The user's own alarm sounds live as copies in the data folder's "Sounds"
// folder under generated names; alarms name them by those names only.

inline constexpr std::uintmax_t maxFileBytes = 104'857'600;
inline constexpr double maxSeconds = 900.0;

struct ImportedSound {
    std::string filename;    // the stored name: a new UUID plus the source's extension in lower case
    std::string displayName; // the picked file's name without its extension
};

enum class ImportError { fileTooLarge, audioTooLong, unreadableAudio };
// What the editor shows for each import error.
std::string_view describe(ImportError error);

// Checks the picked file (size, readable audio, length) and copies it into
// `folder` under a new name, then checks the copy. On any failure nothing is
// left in the folder; the error's message is the import error's description,
// or the system's own text when the file or folder cannot be reached.
Result<ImportedSound> importSound(const std::string& source, const std::string& folder, AudioFileDecoder& decoder);

// A stored name counts only when it is one plain file name: not empty, not
// "." or "..", without "/" or NUL. Anything else could reach outside the
// folder.
bool isPlainName(std::string_view name);
// Where a stored name's file is, or nothing for a name that is not plain.
std::optional<std::string> pathFor(const std::string& name, const std::string& folder);

// The file an alarm's imported sound plays from: its stored name in `folder`.
// Nothing for a built-in tone, a sound never copied into the library (the path
// that older records carry is never opened) or a name that is not plain.
std::optional<std::string> fileToPlay(const AlarmSound& sound, const std::string& folder);

// Deletes every visible entry of the folder whose name is not referenced.
// Links are removed themselves, never followed. Failures are skipped.
void removeUnreferencedFiles(const std::set<std::string>& referencedFilenames, const std::string& folder);

} // namespace quellora::ManagedSoundLibrary
