/*
 * Checks where a program looks for its loadable modules and when it refuses to load one. The first
 * tests hand a program folder to modulePathsFrom and compare the paths it returns, which differ
 * between an installed layout and a build tree. The later ones hand paths to findModuleSymbol and
 * check the address, the reasons, the log and the process's own memory map. Files, links and modes
 * are set up in a TempDir that the rounds of a loop share, so a round puts back what it changed
 * before the next begins.
 */
#include "platform/util/ModulePaths.h"
#include "platform/update/UpdateCryptoFunctions.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

constexpr const char* moduleName = "libquellora_location.so";
const std::string buildTree = QUELLORA_BINARY_DIR;

void writeFile(const fs::path& path, const std::string& bytes = "x")
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so a chmod or a lookup that
    // follows finds the bytes written.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A mapped file's path ends its line in the map, so a suffix match is enough. Pass the full path:
// the bare name would also match the build tree's own copy.
bool mapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(path))
            return true;
    return false;
}

TEST(ModulePaths, AnInstalledProgramLooksOnlyInItsOwnModuleFolder)
{
    // Other software's libraries live in <bin>/../lib/, and so may a stale one
    // of the same name.
    for (const std::string folder : {"/usr/bin", "/usr/local/bin", "/opt/quellora/bin"}) {
        SCOPED_TRACE(folder);
        const auto paths = modulePathsFrom(folder, moduleName);
        ASSERT_EQ(paths.size(), 1u);
        // Start and end are checked apart, which leaves room for a folder between lib/ and
        // dovrel/. They may share a slash, so /usr/bin/../lib/dovrel/libquellora_location.so
        // passes too.
        EXPECT_TRUE(paths[0].starts_with(folder + "/../lib/")) << paths[0];
        EXPECT_TRUE(paths[0].ends_with("/dovrel/libquellora_location.so")) << paths[0];
    }
    // With no program folder there is no path at all, rather than /../lib/, which would start at
    // the root.
    EXPECT_TRUE(modulePathsFrom("", moduleName).empty());
}

TEST(ModulePaths, TheBuildTreesProgramsLookInItsLibFolder)
{
    const std::vector<std::string> built = {buildTree + "/lib/libquellora_location.so"};
    EXPECT_EQ(modulePathsFrom(buildTree + "/bin", moduleName), built);
    // The list is compared as text, so lib/../bin must be reduced to bin before the path is built.
    EXPECT_EQ(modulePathsFrom(buildTree + "/lib/../bin", moduleName), built);
    EXPECT_EQ(modulePaths(moduleName), built) << "these tests run from the build tree's bin/";
}

TEST(ModulePaths, ALinkAnotherUserPlantedLeadsToNoFolderOfTheirs)
{
    // An installed program, and someone else's folder whose bin/ is a link to
    // it, with a library of theirs where a build tree would keep its modules.
    TempDir temp;
    const auto installed = temp.path() / "usr";
    fs::create_directories(installed / "bin");
    writeFile(installed / "lib/dovrel" / moduleName);
    const auto planted = temp.path() / "planted";
    writeFile(planted / "lib" / moduleName);
    writeFile(planted / "lib/dovrel" / moduleName);
    // Cutting "bin/.." out of planted/bin/../lib as text leaves planted/lib, while following the
    // link first leads to usr/lib. The checks below need the link followed first.
    fs::create_directory_symlink(installed / "bin", planted / "bin");
    // The same, linking to the build tree's own bin/.
    const auto plantedOnBuild = temp.path() / "planted-on-build";
    writeFile(plantedOnBuild / "lib" / moduleName);
    fs::create_directory_symlink(buildTree + "/bin", plantedOnBuild / "bin");

    const auto fromInstalled = modulePathsFrom((installed / "bin").string(), moduleName);
    EXPECT_EQ(fromInstalled, std::vector<std::string>{(installed / "bin/../lib/dovrel" / moduleName).string()});
    EXPECT_EQ(modulePathsFrom((planted / "bin").string(), moduleName), fromInstalled);
    EXPECT_EQ(modulePathsFrom((plantedOnBuild / "bin").string(), moduleName),
              std::vector<std::string>{buildTree + "/lib/" + moduleName});
}

TEST(ModulePaths, ABuildTreeMarkerOthersCouldHavePutThereDoesNotCount)
{
    TempDir temp;
    const auto bin = temp.path() / "build/bin";
    const auto marker = bin / "quellora-build-tree";
    writeFile(marker);
    writeFile(temp.path() / "build/lib" / moduleName);
    ::chmod(marker.c_str(), 0644);
    // The two possible answers for one and the same folder: the first if the marker counts, the
    // second if it does not.
    const std::vector<std::string> asBuilt = {(temp.path() / "build/lib" / moduleName).string()};
    const std::vector<std::string> asInstalled = {(bin / "../lib/dovrel" / moduleName).string()};
    // Shows that the marker counts while its modes are strict, so the refusals below come from the
    // one thing each changes.
    EXPECT_EQ(modulePathsFrom(bin.string(), moduleName), asBuilt);

    struct Case {
        const char* name;
        fs::path path;
        mode_t mode;
    };
    // The second case leaves the marker itself at 0644: whoever may write to a folder can replace
    // the files in it, whatever their own modes.
    const Case cases[] = {
        {"a marker others may write", marker, 0666},
        {"a marker in a bin/ others may write", bin, 0777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // st_mode carries the file type as well, hence the mask when the mode is put back: 0100644
        // gives 0644.
        struct stat before {};
        ASSERT_EQ(::stat(c.path.c_str(), &before), 0);
        ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
        LogCapture logs;
        EXPECT_EQ(modulePathsFrom(bin.string(), moduleName), asInstalled);
        EXPECT_EQ(logs.count("Dovrel: taking " + bin.string() + " for the build tree \u2014 "), 1u)
            << ::testing::PrintToString(logs.lines);
        ::chmod(c.path.c_str(), before.st_mode & 07777);
    }
    if (::geteuid() == 0) {
        // Only root can hand a file to another user.
        ASSERT_EQ(::chown(marker.c_str(), 65534, 65534), 0);
        // The modes are strict again by now, so the owner is the only difference from the accepted
        // marker.
        LogCapture logs;
        EXPECT_EQ(modulePathsFrom(bin.string(), moduleName), asInstalled);
        EXPECT_EQ(logs.count("Dovrel: taking "), 1u) << ::testing::PrintToString(logs.lines);
    }

    // A bin/ open to all but sticky: anyone may add an entry of their own,
    // and a link of theirs in the marker's place leads to a file of root's.
    fs::remove(marker);
    // The marker had to be removed first, as create_symlink fails on a name that exists. A check
    // that followed the link would see the target's owner and mode.
    fs::create_symlink("/etc/hostname", marker);
    ASSERT_EQ(::chmod(bin.c_str(), 01777), 0);
    LogCapture logs;
    EXPECT_EQ(modulePathsFrom(bin.string(), moduleName), asInstalled);
    ASSERT_EQ(logs.count("Dovrel: taking " + bin.string() + " for the build tree \u2014 "), 1u)
        << ::testing::PrintToString(logs.lines);
    // The reason must name the link, or a refusal over the folder's mode alone would pass.
    EXPECT_NE(logs.lines[0].find("is a link"), std::string::npos) << logs.lines[0];
    ::chmod(bin.c_str(), 0755);
}

TEST(ModulePaths, AModuleOthersCouldChangeIsNeverLoaded)
{
    // A real module, copied where the test controls its modes.
    TempDir temp;
    const auto folder = temp.path() / "lib";
    const auto module = folder / updateCryptoModuleName;
    fs::create_directories(folder);
    // A dummy file would fail to load whatever its mode; this one must load at the end of the
    // test.
    fs::copy_file(buildTree + "/lib/" + updateCryptoModuleName, module);
    const std::vector<std::string> paths = {module.string()};

    for (const auto& [path, mode] : {std::pair{module, 0646}, std::pair{folder, 0777}}) {
        SCOPED_TRACE(path.string());
        ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
        LogCapture logs;
        const ModuleSymbol found = findModuleSymbol(paths, updateCryptoSymbol, "no update checks inside");
        EXPECT_EQ(found.address, nullptr);
        // The reason names the path that was loosened, the folder in the second round, while the
        // log names the module in both.
        EXPECT_NE(found.reasons.find(path.string() + " is writable by other users"), std::string::npos)
            << found.reasons;
        EXPECT_EQ(logs.count("Dovrel: loading the module " + module.string() + " \u2014 it is refused: "), 1u)
            << ::testing::PrintToString(logs.lines);
        // A null address is not enough: a library's initialisers run as soon as it is loaded, even
        // if no symbol is then taken from it.
        EXPECT_FALSE(mapped(module.string()));
        ::chmod(path.c_str(), path == module ? 0644 : 0700);
    }

    // Kept to its owner, the same file is loaded.
    const ModuleSymbol found = findModuleSymbol(paths, updateCryptoSymbol, "no update checks inside");
    // Has to come after the refusals, since a copy still loaded from here would make their map
    // check fail.
    EXPECT_NE(found.address, nullptr) << found.reasons;
    EXPECT_TRUE(mapped(module.string()));
}

TEST(ModulePaths, AModuleInALinksPlaceIsNeverLoaded)
{
    // A real module kept elsewhere, and links to it where a module is looked
    // for: one to another folder, one to a file beside it.
    TempDir temp;
    const auto elsewhere = temp.path() / "elsewhere" / updateCryptoModuleName;
    fs::create_directories(elsewhere.parent_path());
    fs::copy_file(buildTree + "/lib/" + updateCryptoModuleName, elsewhere);
    const auto folder = temp.path() / "lib";
    const auto beside = folder / (std::string(updateCryptoModuleName) + ".0");
    fs::create_directories(folder);
    fs::copy_file(buildTree + "/lib/" + updateCryptoModuleName, beside);
    const auto module = folder / updateCryptoModuleName;

    for (const auto& target : {elsewhere, beside}) {
        SCOPED_TRACE(target.string());
        fs::create_symlink(target, module);
        LogCapture logs;

        const ModuleSymbol found = findModuleSymbol({module.string()}, updateCryptoSymbol, "no update checks inside");

        EXPECT_EQ(found.address, nullptr);
        EXPECT_NE(found.reasons.find(module.string() + " is a link"), std::string::npos) << found.reasons;
        EXPECT_EQ(logs.count("Dovrel: loading the module " + module.string() + " \u2014 it is refused: "), 1u)
            << ::testing::PrintToString(logs.lines);
        // The map lists the file a link leads to, not the link, so the target is what to look for.
        EXPECT_FALSE(mapped(target.string()));
        // Removes the link and not its target, which frees the name for the next round.
        fs::remove(module);
    }
}

} // namespace
} // namespace quellora::platform
