/*
 * Checks how the installer finds its programs, when it refuses to ask for administrator approval,
 * when it counts the helper as installed, and what it reports after running pkexec. The path and
 * blocker tests fill in a layout and read the answer. The installed-state test builds a full tree
 * in a temporary folder and spoils one condition at a time. The last tests put a shell script in
 * pkexec's place, or take it away, and wait in Qt's event loop for the callback.
 */
#include "platform/guards/PkexecLidGuardInstaller.h"

#include "core/guards/LidGuardStatus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quellora::platform {
namespace {

namespace fs = std::filesystem;

constexpr int deadlineMs = 15000;
constexpr std::uint32_t userId = 4242;

void writeFile(const fs::path& path, const std::string& content, fs::perms mode)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
    // The mode is set after the write because the mode a new file starts with depends on the
    // umask.
    fs::permissions(path, mode);
}

constexpr auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                            | fs::perms::others_read | fs::perms::others_exec;
constexpr auto readable =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

TEST(PkexecLidGuardInstallerTest, FindsItsPiecesInTheProgramsPrefix)
{
    // The install rules put both programs in the prefix's libexec/dovrel.
    const auto layout = LidGuardInstallLayout::besideProgram("/opt/q/bin");
    EXPECT_EQ(layout.installProgram, "/opt/q/bin/../libexec/dovrel/com.dovrel.lidguard-install");
    EXPECT_EQ(layout.helperProgram, "/opt/q/bin/../libexec/dovrel/com.dovrel.lidguard");
    EXPECT_EQ(layout.builtInstallProgram, "/opt/q/bin/com.dovrel.lidguard-install");
    EXPECT_EQ(layout.pkexec, "/usr/bin/pkexec");
    EXPECT_EQ(layout.trustedOwner, 0u);
}

// From the installed bin/, the program reaches exactly the files the install
// rules put in place and that the units and the polkit action name.
TEST(PkexecLidGuardInstallerTest, AgreesWithTheInstallRules)
{
    const auto layout = LidGuardInstallLayout::besideProgram(QUELLORA_INSTALLED_BIN_DIR);
    // Normalizing is purely textual: /x/bin/../libexec becomes /x/libexec, and the files need not
    // exist for the comparison.
    EXPECT_EQ(fs::path(layout.helperProgram).lexically_normal(), QUELLORA_INSTALLED_LIDGUARD_HELPER);
    EXPECT_EQ(fs::path(layout.installProgram).lexically_normal(), QUELLORA_INSTALLED_LIDGUARD_INSTALL_PROGRAM);
    EXPECT_EQ(layout.unitFolder, QUELLORA_INSTALLED_LIDGUARD_UNIT_DIR);
}

TEST(PkexecLidGuardInstallerTest, RefusesToAskFromABuildTree)
{
    testing::TempDir tree;
    auto layout = LidGuardInstallLayout::besideProgram((tree / "bin"));
    PkexecLidGuardInstaller missing(layout, userId);
    EXPECT_EQ(missing.installBlocker(), std::string(lidGuardText::buildLacksHelper));

    // A build puts every program in bin/; the install program is found there.
    writeFile(layout.builtInstallProgram, "#!/bin/sh\n", executable);
    EXPECT_EQ(PkexecLidGuardInstaller(layout, userId).installBlocker(),
              std::string(PkexecLidGuardInstaller::notAnInstalledCopy));

    // Where an installation puts it, but a file that this user could swap.
    writeFile(layout.installProgram, "#!/bin/sh\n", executable);
    // With owner 0 the file belongs to the wrong user, unless the test runs as root. With the
    // test's own id the owner matches and the refusal must still come, so a matching owner of the
    // file is not enough.
    for (const std::uint32_t owner : {0u, static_cast<std::uint32_t>(::geteuid())}) {
        layout.trustedOwner = owner;
        PkexecLidGuardInstaller fromBuildTree(layout, userId);
        EXPECT_EQ(fromBuildTree.installBlocker(), std::string(PkexecLidGuardInstaller::notAnInstalledCopy)) << owner;
    }
}

TEST(PkexecLidGuardInstallerTest, AsksFromARootOwnedTree)
{
    // Any root-owned program of the system stands in for the installed one.
    LidGuardInstallLayout layout{
        .installProgram = "/usr/bin/env", .helperProgram = {}, .builtInstallProgram = {}, .pkexec = "/usr/bin/env"};
    EXPECT_EQ(PkexecLidGuardInstaller(layout, userId).installBlocker(), std::nullopt);

    layout.pkexec = "/nonexistent/pkexec";
    EXPECT_EQ(PkexecLidGuardInstaller(layout, userId).installBlocker(),
              "Could not request administrator approval: /nonexistent/pkexec is missing.");
}

// What the install program leaves: the helper and both templates as the
// system's files, and this user's instance of the path unit enabled.
TEST(PkexecLidGuardInstallerTest, CountsAsInstalledOnlyWithTheSystemsFilesAndThisUsersInstanceEnabled)
{
    testing::TempDir tree;
    // Trusting the user who runs the test lets files made here pass as the system's without root.
    const std::uint32_t me = ::geteuid();
    LidGuardInstallLayout layout{.installProgram = tree / "libexec/install",
                                 .helperProgram = tree / "libexec/com.dovrel.lidguard",
                                 .builtInstallProgram = {},
                                 .unitFolder = tree / "units",
                                 .enabledUnitFolder = tree / "units/paths.target.wants",
                                 .trustedOwner = me};
    const fs::path pathUnit = tree / "units/com.dovrel.lidguard@.path";
    const fs::path enabled = tree / "units/paths.target.wants/com.dovrel.lidguard@4242.path";
    // Captures layout by reference and builds a new installer for each call, so later changes to
    // the layout or the files are seen and no earlier answer is kept.
    const auto installed = [&] { return PkexecLidGuardInstaller(layout, userId).isInstalled(); };
    writeFile(layout.helperProgram, "#!/bin/sh\n", executable);
    writeFile(pathUnit, "[Path]\n", readable);
    writeFile(tree / "units/com.dovrel.lidguard@.service", "[Service]\n", readable);
    fs::create_directories(enabled.parent_path());
    EXPECT_FALSE(installed()) << "installed, but not enabled for this user";

    // The target is relative to paths.target.wants, so .. leads back to units, and the link names
    // the template, with no user id after the @.
    fs::create_symlink("../com.dovrel.lidguard@.path", enabled);
    EXPECT_TRUE(installed());
    EXPECT_FALSE(PkexecLidGuardInstaller(layout, userId + 1).isInstalled()) << "enabled for another user only";

    fs::permissions(layout.helperProgram, fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(installed()) << "a helper anyone may change";
    fs::permissions(layout.helperProgram, fs::perms::others_write, fs::perm_options::remove);

    fs::rename(tree / "units/com.dovrel.lidguard@.service", tree / "units/elsewhere");
    EXPECT_FALSE(installed()) << "the service template is missing";
    fs::rename(tree / "units/elsewhere", tree / "units/com.dovrel.lidguard@.service");

    // A link to some other unit, or a plain file where the link goes, is not
    // what systemctl leaves.
    fs::remove(enabled);
    writeFile(tree / "units/other.path", "[Path]\n", readable);
    fs::create_symlink("../other.path", enabled);
    EXPECT_FALSE(installed()) << "a link to another unit";
    fs::remove(enabled);
    fs::copy_file(pathUnit, enabled);
    EXPECT_FALSE(installed()) << "a copy, not a link";
    fs::remove(enabled);
    fs::create_symlink("../com.dovrel.lidguard@.path", enabled);
    // Confirms the tree is whole again, so the refusal below can come only from the changed owner.
    ASSERT_TRUE(installed());

    layout.trustedOwner = me + 1;
    EXPECT_FALSE(installed()) << "files of someone else";
}

// pkexec played by a script that records its arguments, says `errorText` on
// standard error and exits with `status`.
struct FakePkexec {
    FakePkexec(const std::string& errorText, int status)
    {
        // The script prints one argument per line into its file. errorText becomes the format of
        // the shell's printf, so a doubled backslash in a C++ literal reaches it as an escape and
        // \\n prints a line feed. A percent sign or a single quote in the text would change what
        // the script does.
        writeFile(tree / "pkexec",
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (tree / "arguments") + "'\nprintf '" + errorText
                      + "' >&2\nexit " + std::to_string(status) + "\n",
                  executable);
    }

    // Runs the installation to its end; what it reported.
    std::optional<std::string> install()
    {
        PkexecLidGuardInstaller installer(
            LidGuardInstallLayout{.installProgram = "/usr/libexec/dovrel/com.dovrel.lidguard-install",
                                  .helperProgram = {},
                                  .builtInstallProgram = {},
                                  .pkexec = tree / "pkexec"},
            userId);
        bool done = false;
        std::optional<std::string> failure;
        installer.install([&](std::optional<std::string> reported) {
            done = true;
            failure = std::move(reported);
        });
        EXPECT_FALSE(done) << "never inside the call";
        // Runs the event loop until the callback has set done or the deadline passes. After a
        // timeout the function still returns nullopt, which reads as success, so this expectation
        // is what marks the failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, deadlineMs));
        return failure;
    }

    testing::TempDir tree;
};

TEST(PkexecLidGuardInstallerTest, RunsOnlyTheFixedInstallProgramAndReportsPkexecsWords)
{
    FakePkexec approved("", 0);
    EXPECT_EQ(approved.install(), std::nullopt);
    std::ifstream arguments(approved.tree / "arguments");
    std::string all((std::istreambuf_iterator<char>(arguments)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "/usr/libexec/dovrel/com.dovrel.lidguard-install\n") << "one argument, nothing else";

    struct Case {
        std::string errorText;
        int status;
        std::string reported;
    };
    // The first text has blanks and line feeds around it, which must be trimmed. Empty output and
    // the bytes 0xFF 0xFE, which are not valid UTF-8, fall back to the fixed sentence, with status
    // 127 as with 1.
    for (const Case& c : {Case{"\\n  Error executing command as another user: Request dismissed \\n", 126,
                               "Error executing command as another user: Request dismissed"},
                          Case{"", 127, "Administrator approval was cancelled."},
                          Case{"\\377\\376", 1, "Administrator approval was cancelled."}}) {
        SCOPED_TRACE(c.reported);
        EXPECT_EQ(FakePkexec(c.errorText, c.status).install(), c.reported);
    }
}

TEST(PkexecLidGuardInstallerTest, SaysSoWhenPkexecCannotStart)
{
    FakePkexec unusable("", 0);
    // The script is gone but its path stays in the layout, so the start itself fails and must
    // still reach the callback.
    fs::remove(unusable.tree / "pkexec");
    const auto failure = unusable.install();
    ASSERT_TRUE(failure);
    // Searching backwards from position 0 can match at the start of the text alone, so this tests
    // the prefix and leaves the rest open.
    EXPECT_EQ(failure->rfind("Could not request administrator approval: ", 0), 0u) << *failure;
}

} // namespace
} // namespace quellora::platform
