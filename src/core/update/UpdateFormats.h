#pragma once

#include "core/util/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellora::update {

// The application identifier every release of the program carries.
inline constexpr std::string_view ownAppId = "com.dovrel.app";

// Inside the archive, at the top of the install folder.
inline constexpr std::string_view buildRecordName = "build.json";
inline constexpr std::string_view manifestName = "manifest.json";
// The program file every install folder holds.
inline constexpr std::string_view programPath = "bin/dovrel";

// The small record that says what a release is: {"appId", "version", "build"}.
struct BuildRecord {
    std::string appId;
    std::string version;
    std::int64_t build = 0;

    // Strict: an object with exactly these keys, strings and an integer.
    static Result<BuildRecord> decode(std::string_view jsonText);
    std::string encode() const;
};

// One item of the install folder as the release lists it.
struct ManifestEntry {
    enum class Kind { file, directory };
    std::string path; // relative, '/'-separated, no "." or ".." parts
    Kind kind = Kind::file;
    std::uint32_t mode = 0; // permission bits only
    std::string sha256;     // lower-case hex; files only

    bool operator==(const ManifestEntry&) const = default;
};

// Every file and folder of a release except the manifest itself:
// {"entries": [{"path", "type": "file"|"dir", "mode", "sha256"}]}.
struct Manifest {
    std::vector<ManifestEntry> entries;

    // Strict: each path passes the archive's path rules and appears once, each
    // mode passes its mode rules, each file has a 64-digit lower-case SHA-256,
    // every folder of a listed path is listed too, and the build record and
    // the program are among the files.
    static Result<Manifest> decode(std::string_view jsonText);
    std::string encode() const;
};

} // namespace quellora::update
