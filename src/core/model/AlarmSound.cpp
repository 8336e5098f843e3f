/*
 * Translates alarm sounds, their kinds and the built-in tones between enum values, raw strings and
 * JSON. The raw-string tables serve both directions: a value's position picks its string on the
 * way out, and a search of the same table turns a string back into a position on the way in. The
 * whole-sound decoder reads its kind and tone through the same lookups, so an unknown string in
 * either fails the record.
 */
#include "core/model/AlarmSound.h"

#include "core/json/JsonReader.h"
#include "core/model/EnumCoding.h"

namespace quellora {

namespace {

// Entries must stand in the order of the enum's cases, since a tone is cast straight to an index:
// beacon is case 3 and so reads the fourth entry.
constexpr std::array<std::string_view, 6> toneRawValues = {"classic", "radar", "chimes", "beacon", "siren", "pulse"};
constexpr std::array<std::string_view, 6> toneNames = {"Classic", "Radar", "Chimes", "Beacon", "Siren", "Pulse"};
constexpr std::array<std::string_view, 2> kindRawValues = {"synth", "custom"};

} // namespace

std::string_view rawValue(SynthTone tone)
{
    return toneRawValues[static_cast<std::size_t>(tone)];
}

std::optional<SynthTone> synthToneFromRaw(std::string_view raw)
{
    return enumFromRaw<SynthTone>(toneRawValues, raw);
}

std::string_view displayName(SynthTone tone)
{
    return toneNames[static_cast<std::size_t>(tone)];
}

std::string_view rawValue(AlarmSound::Kind kind)
{
    return kindRawValues[static_cast<std::size_t>(kind)];
}

std::optional<AlarmSound::Kind> soundKindFromRaw(std::string_view raw)
{
    return enumFromRaw<AlarmSound::Kind>(kindRawValues, raw);
}

Status decode(const nlohmann::json& value, SynthTone& out, std::string_view path)
{
    return decodeEnum(value, out, path, synthToneFromRaw, "tone");
}

Status decode(const nlohmann::json& value, AlarmSound::Kind& out, std::string_view path)
{
    return decodeEnum(value, out, path, soundKindFromRaw, "sound kind");
}

nlohmann::json toJson(const AlarmSound& sound)
{
    nlohmann::json object = nlohmann::json::object();
    object["kind"] = rawValue(sound.kind);
    object["tone"] = rawValue(sound.tone);
    // Absent optionals leave their key out instead of writing null.
    if (sound.customPath)
        object["customPath"] = *sound.customPath;
    if (sound.customDisplayName)
        object["customDisplayName"] = *sound.customDisplayName;
    // JSON has no binary type, so the bytes travel as Base64 text.
    if (sound.customBookmark)
        object["customBookmark"] = base64Encode(*sound.customBookmark);
    if (sound.managedFilename)
        object["managedFilename"] = *sound.managedFilename;
    return object;
}

Status decode(const nlohmann::json& value, AlarmSound& out, std::string_view path)
{
    // Filled as a local and moved out only on success, so a failed decode leaves the caller's
    // sound unchanged.
    AlarmSound sound;
    auto reader = json::ObjectReader::open(value, path);
    reader.required("kind", sound.kind)
        .required("tone", sound.tone)
        .optional("customPath", sound.customPath)
        .optional("customDisplayName", sound.customDisplayName)
        .optional("customBookmark", sound.customBookmark)
        .optional("managedFilename", sound.managedFilename);
    if (reader.ok())
        out = std::move(sound);
    return reader.status();
}

} // namespace quellora
