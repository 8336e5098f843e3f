#pragma once

#include "core/util/Base64.h"
#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// The built-in synthesised tones, in the order the editor offers them.
enum class SynthTone { classic, radar, chimes, beacon, siren, pulse };

inline constexpr std::array<SynthTone, 6> allSynthTones = {
    SynthTone::classic, SynthTone::radar, SynthTone::chimes, SynthTone::beacon, SynthTone::siren, SynthTone::pulse};

// "classic", "radar", ...: the JSON form and the identity.
std::string_view rawValue(SynthTone tone);
std::optional<SynthTone> synthToneFromRaw(std::string_view raw);
// "Classic", "Radar", ...
std::string_view displayName(SynthTone tone);

// What an alarm plays: a built-in tone, or an imported sound file.
struct AlarmSound {
    enum class Kind { synth, custom };

    Kind kind = Kind::synth;
    // Stored for custom sounds too, where it is not played.
    SynthTone tone = SynthTone::radar;
    // Carried by records made before imported files were copied into the data
    // folder: read and written back, never opened or resolved.
    std::optional<std::string> customPath;
    std::optional<std::string> customDisplayName;
    std::optional<ByteArray> customBookmark;
    // The imported copy's file name in the data folder's "Sounds" folder.
    std::optional<std::string> managedFilename;

    // A custom sound whose file was never copied into the "Sounds" folder: it
    // cannot be played and has to be imported again.
    bool needsReimport() const { return kind == Kind::custom && !managedFilename; }

    bool operator==(const AlarmSound&) const = default;
};

inline constexpr std::array<AlarmSound::Kind, 2> allSoundKinds = {AlarmSound::Kind::synth, AlarmSound::Kind::custom};
std::string_view rawValue(AlarmSound::Kind kind);
std::optional<AlarmSound::Kind> soundKindFromRaw(std::string_view raw);

nlohmann::json toJson(const AlarmSound& sound);
Status decode(const nlohmann::json& value, AlarmSound& out, std::string_view path);
Status decode(const nlohmann::json& value, SynthTone& out, std::string_view path);
Status decode(const nlohmann::json& value, AlarmSound::Kind& out, std::string_view path);

} // namespace quellora
