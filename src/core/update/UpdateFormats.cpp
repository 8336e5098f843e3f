/*
 * Reads and writes the two JSON records of a release, the build record and the manifest. Decoding
 * is strict and stops at the first problem, with a message that says where it lies. A manifest is
 * checked in three stages: each entry by itself through decodeEntry, then the entries against each
 * other for their folders, and last the files that must be there. Encoding checks nothing, so a
 * record filled in by hand can be written and still be refused when read back.
 */
#include "core/update/UpdateFormats.h"

#include "core/json/JsonReader.h"
#include "core/update/ArchiveRules.h"
#include "core/update/ReleaseNotice.h"

#include <algorithm>
#include <set>

namespace quellora::update {

namespace {

bool isLowerHex(std::string_view text)
{
    // isSha256Text takes either case, so capitals are ruled out separately. One spelling per
    // digest lets digests be compared as plain text.
    return isSha256Text(text) && std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'F'; });
}

// Says nothing about missing keys; callers have to test for those themselves.
bool hasOnlyKeys(const json::Json& object, std::initializer_list<std::string_view> keys)
{
    return std::all_of(object.items().begin(), object.items().end(),
                       [&](const auto& item) { return std::find(keys.begin(), keys.end(), item.key()) != keys.end(); });
}

Result<ManifestEntry> decodeEntry(const json::Json& value, std::size_t index)
{
    const std::string where = "entries[" + std::to_string(index) + "]: ";
    const auto fail = [&](const std::string& problem) { return Result<ManifestEntry>::failure(where + problem); };
    if (!value.is_object() || !hasOnlyKeys(value, {"path", "type", "mode", "sha256"}))
        return fail("not an entry");
    const auto path = value.find("path");
    const auto type = value.find("type");
    const auto mode = value.find("mode");
    if (path == value.end() || !path->is_string() || type == value.end() || !type->is_string() || mode == value.end()
        || !mode->is_number_unsigned())
        return fail("path, type or mode missing or of the wrong type");
    ManifestEntry entry;
    const auto checkedPath = checkEntryPath(path->get<std::string>());
    // Any path that checkEntryPath would hand back in another form is refused rather than
    // corrected. Each path thus has one spelling, which the duplicate and folder checks in
    // Manifest::decode rely on when they compare strings.
    if (!checkedPath || *checkedPath != path->get<std::string>())
        return fail(checkedPath ? "path not in its plain form" : checkedPath.message());
    entry.path = *checkedPath;
    const auto modeValue = mode->get<std::uint64_t>();
    // The limit is octal: the nine permission bits and the three special bits above them. It is
    // tested on the 64-bit value, because the cast below would shorten 4294967716 to 420, which is
    // a harmless-looking 0644.
    if (modeValue > 07777)
        return fail("mode out of range");
    entry.mode = static_cast<std::uint32_t>(modeValue);
    if (auto status = checkEntryMode(entry.mode); !status)
        return fail(status.message());
    const auto sha = value.find("sha256");
    if (*type == "file") {
        entry.kind = ManifestEntry::Kind::file;
        if (sha == value.end() || !sha->is_string() || !isLowerHex(sha->get<std::string>()))
            return fail("file without a lower-case SHA-256");
        entry.sha256 = sha->get<std::string>();
    } else if (*type == "dir") {
        entry.kind = ManifestEntry::Kind::directory;
        // The key's mere presence is refused, even with a null value.
        if (sha != value.end())
            return fail("folder with a SHA-256");
        // 0100 is the owner's execute bit, which on a folder means the right to reach what is
        // inside: 0755 has it, 0644 does not.
        if (!(entry.mode & 0100U))
            return fail("folder not searchable by its owner");
    } else {
        return fail("type is neither file nor dir");
    }
    return entry;
}

std::string parentOf(const std::string& path)
{
    // "bin/dovrel" gives "bin"; "build.json" has no slash and gives an empty string, which stands
    // for the top of the install folder.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

Result<BuildRecord> BuildRecord::decode(std::string_view jsonText)
{
    auto parsed = json::parse(jsonText);
    if (!parsed)
        return Result<BuildRecord>::failure("build record: " + parsed.message());
    const json::Json& object = *parsed;
    // Three keys, none of them outside the list, means that each of the three is present, as an
    // object holds a key once. The lookups below need this: operator[] on a const object must not
    // be given a missing key.
    if (!object.is_object() || object.size() != 3 || !hasOnlyKeys(object, {"appId", "version", "build"}))
        return Result<BuildRecord>::failure("build record: not an object of appId, version and build");
    const auto& appId = object["appId"];
    const auto& version = object["version"];
    const auto& build = object["build"];
    // is_number_integer() holds for unsigned values too, so one above INT64_MAX has to be caught
    // here, before get<std::int64_t>() would wrap it to a negative build.
    if (!appId.is_string() || !version.is_string() || !build.is_number_integer()
        || (build.is_number_unsigned() && build.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
        return Result<BuildRecord>::failure("build record: a value of the wrong type");
    return BuildRecord{appId.get<std::string>(), version.get<std::string>(), build.get<std::int64_t>()};
}

std::string BuildRecord::encode() const
{
    return json::Json{{"appId", appId}, {"version", version}, {"build", build}}.dump();
}

Result<Manifest> Manifest::decode(std::string_view jsonText)
{
    auto parsed = json::parse(jsonText);
    if (!parsed)
        return Result<Manifest>::failure("manifest: " + parsed.message());
    const json::Json& object = *parsed;
    if (!object.is_object() || object.size() != 1 || !object.contains("entries") || !object["entries"].is_array())
        return Result<Manifest>::failure("manifest: not an object with an entries array");
    Manifest manifest;
    std::set<std::string> paths;
    std::set<std::string> folders;
    const auto& entries = object["entries"];
    // Tested before the loop, so that an overlong list is refused without decoding its entries.
    if (entries.size() > ArchiveLimits{}.maxEntries)
        return Result<Manifest>::failure("manifest: too many entries");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto entry = decodeEntry(entries[i], i);
        if (!entry)
            return Result<Manifest>::failure("manifest: " + entry.message());
        // The manifest's own name is refused here as well: a file cannot list its own SHA-256.
        if (!paths.insert(entry->path).second || entry->path == manifestName)
            return Result<Manifest>::failure("manifest: " + entry->path + " listed twice");
        if (entry->kind == ManifestEntry::Kind::directory)
            folders.insert(entry->path);
        manifest.entries.push_back(std::move(*entry));
    }
    // A second pass, because an entry may come before its folder in the list. Looking at the
    // direct parent is enough: for "a/b/c" the folder "a/b" must be listed, and as an entry itself
    // it needs "a". Only directories are in the set, so a path below a listed file is refused too.
    for (const auto& entry : manifest.entries) {
        const auto parent = parentOf(entry.path);
        if (!parent.empty() && !folders.count(parent))
            return Result<Manifest>::failure("manifest: the folder of " + entry.path + " is not listed");
    }
    for (const auto required : {buildRecordName, programPath}) {
        const auto found = std::find_if(manifest.entries.begin(), manifest.entries.end(),
                                        [&](const ManifestEntry& e) { return e.path == required; });
        if (found == manifest.entries.end() || found->kind != ManifestEntry::Kind::file)
            return Result<Manifest>::failure("manifest: " + std::string(required) + " is not listed as a file");
        // The owner's execute bit is demanded of the program alone; the build record needs only to
        // be a file.
        if (required == programPath && !(found->mode & 0100U))
            return Result<Manifest>::failure("manifest: the program is not executable");
    }
    return manifest;
}

std::string Manifest::encode() const
{
    json::Json list = json::Json::array();
    for (const auto& entry : entries) {
        // JSON has no octal numbers, so the mode is written in decimal: 0755 becomes 493.
        // decodeEntry reads it back the same way.
        json::Json item = {{"path", entry.path}, {"mode", entry.mode}};
        item["type"] = entry.kind == ManifestEntry::Kind::file ? "file" : "dir";
        // Left out for folders, since decodeEntry refuses a folder that has the key.
        if (entry.kind == ManifestEntry::Kind::file)
            item["sha256"] = entry.sha256;
        list.push_back(std::move(item));
    }
    return json::Json{{"entries", std::move(list)}}.dump(1);
}

} // namespace quellora::update
