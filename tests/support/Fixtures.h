/*
 * Locates and reads test data under QUELLORA_FIXTURES_DIR.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quellora::testing {

inline std::filesystem::path fixturePath(const std::string& relative)
{
    // An absolute path here would replace the fixtures folder instead of extending it.
    return std::filesystem::path(QUELLORA_FIXTURES_DIR) / relative;
}

inline std::string readFixture(const std::string& relative)
{
    // Binary mode keeps line endings as stored; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(fixturePath(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a fixture folder, sorted by name.
inline std::vector<std::filesystem::path> fixtureFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath(folder)))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no set order, so sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace quellora::testing
