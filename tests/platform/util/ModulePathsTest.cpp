#include "platform/util/ModulePaths.h"

#include <gtest/gtest.h>

namespace quellora::platform {
namespace {

constexpr const char* moduleName = "libquellora_location.so";

TEST(ModulePaths, AnInstalledProgramLooksOnlyInItsOwnModuleFolder)
{
    // Other software's libraries live in <bin>/../lib/, and so may a stale one
    // of the same name.
    for (const std::string folder : {"/usr/bin", "/usr/local/bin", "/opt/quellora/bin"}) {
        SCOPED_TRACE(folder);
        const auto paths = modulePathsFrom(folder, moduleName);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(paths[0].starts_with(folder + "/../lib/")) << paths[0];
        EXPECT_TRUE(paths[0].ends_with("/dovrel/libquellora_location.so")) << paths[0];
    }
    EXPECT_TRUE(modulePathsFrom("", moduleName).empty());
}

TEST(ModulePaths, TheBuildTreesProgramsLookInItsLibFolder)
{
    const std::string buildTree = QUELLORA_BINARY_DIR;
    const std::vector<std::string> built = {buildTree + "/lib/libquellora_location.so"};
    EXPECT_EQ(modulePathsFrom(buildTree + "/bin", moduleName), built);
    EXPECT_EQ(modulePathsFrom(buildTree + "/lib/../bin", moduleName), built);
    EXPECT_EQ(modulePaths(moduleName), built) << "these tests run from the build tree's bin/";
}

} // namespace
} // namespace quellora::platform
