#include "platform/util/FileTrust.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(FileTrust, OnlyAFileNobodyElseCouldHavePutOrChangedIsTrusted)
{
    // The group-write cases hand the file and its folder to a group: one with
    // others in it ("nogroup"), or root's own, which holds root alone. Only
    // root can hand entries to either.
    enum class Group { keep, others, ownAlone };
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode; // of the folder holding the file
        mode_t outerMode;  // of the folder above that
        Group group;
        bool trusted;
    };
    const Case cases[] = {
        {"kept to its owner", 0644, 0755, 0700, Group::keep, true},
        {"a file a group of others may write", 0664, 0755, 0700, Group::others, false},
        {"a file anyone may write", 0646, 0755, 0700, Group::keep, false},
        {"in a folder a group of others may write", 0644, 0775, 0700, Group::others, false},
        {"under a folder anyone may write", 0644, 0755, 0777, Group::keep, false},
        // Like /tmp: others may add entries, but not touch the folder below.
        {"under a sticky folder anyone may write", 0644, 0755, 01777, Group::keep, true},
        // A user private group under a umask of 002.
        {"a file and folder only the owner's own group may write", 0664, 0775, 0700, Group::ownAlone, true},
    };
    constexpr gid_t nogroup = 65534;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group != Group::keep && ::geteuid() != 0)
            continue;
        TempDir temp;
        const auto outer = temp.path() / "outer";
        const auto folder = outer / "folder";
        const auto file = folder / "libquellora_pulse.so";
        fs::create_directories(folder);
        std::ofstream(file) << "x";
        if (c.group != Group::keep) {
            const gid_t group = c.group == Group::others ? nogroup : 0;
            ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
            ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), group), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(outer.c_str(), c.outerMode), 0);

        const FileTrust trust = checkFileTrust(file.string());

        EXPECT_EQ(trust.trusted(), c.trusted) << trust.risk;
        EXPECT_EQ(trust.realPath, fs::canonical(file).string());
        ::chmod(outer.c_str(), 0700);
    }
}

TEST(FileTrust, AFileIsJudgedAsWhatItIsNotWhereALinkLeads)
{
    // Whoever can replace a link can point it anywhere: at a system library,
    // at a file of this user's, or at one beside it.
    TempDir temp;
    const auto folder = temp.path() / "lib";
    fs::create_directories(folder);
    std::ofstream(folder / "libquellora_network.so.0") << "x";
    for (const fs::path& target : {fs::path("/etc/hostname"), folder / "libquellora_network.so.0",
                                   fs::path("libquellora_network.so.0"), fs::path("nowhere")}) {
        SCOPED_TRACE(target.string());
        const auto link = folder / "libquellora_network.so";
        fs::create_symlink(target, link);

        const FileTrust trust = checkFileTrust(link.string());

        EXPECT_FALSE(trust.trusted());
        EXPECT_EQ(trust.realPath, (fs::canonical(folder) / "libquellora_network.so").string());
        EXPECT_EQ(trust.risk, trust.realPath + " is a link");
        fs::remove(link);
    }

    // Links on the way to the file lead to the folder that is judged.
    const auto way = temp.path() / "way";
    fs::create_directory_symlink(folder, way);
    const FileTrust throughALink = checkFileTrust((way / "libquellora_network.so.0").string());
    EXPECT_TRUE(throughALink.trusted()) << throughALink.risk;
    EXPECT_EQ(throughALink.realPath, (fs::canonical(folder) / "libquellora_network.so.0").string());
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_FALSE(checkFileTrust((way / "libquellora_network.so.0").string()).trusted());
}

TEST(FileTrust, WhatIsNoFileOfThisUserOrRootIsNotTrusted)
{
    TempDir temp;
    const auto file = temp.path() / "module.so";
    std::ofstream(file) << "x";

    const FileTrust missing = checkFileTrust((temp.path() / "none.so").string());
    EXPECT_TRUE(missing.realPath.empty());
    EXPECT_NE(missing.risk.find("No such file"), std::string::npos) << missing.risk;
    EXPECT_FALSE(checkFileTrust(temp.path().string()).trusted()) << "a folder is no module";

    if (::geteuid() == 0) {
        // Only root can hand a file to another user.
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        const FileTrust foreign = checkFileTrust(file.string());
        EXPECT_FALSE(foreign.trusted());
        EXPECT_NE(foreign.risk.find("belongs to another user"), std::string::npos) << foreign.risk;
    }
}

} // namespace
} // namespace quellora::platform
