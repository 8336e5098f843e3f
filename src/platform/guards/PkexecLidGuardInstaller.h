#pragma once

#include "core/ports/LidGuardInstaller.h"
#include "platform/guards/LidGuardPaths.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>

namespace quellora::platform {

// Where the lid guard's root-owned pieces live. The package installs the
// helper, its install program and the unit templates; the install program
// enables this user's instance of the path unit.
struct LidGuardInstallLayout {
    std::string installProgram;
    std::string helperProgram;
    // Where a build tree puts the install program: beside the program itself.
    std::string builtInstallProgram;
    std::string unitFolder = lidguard::systemUnitFolder;
    std::string enabledUnitFolder = lidguard::enabledPathUnitFolder;
    std::string pkexec = "/usr/bin/pkexec";
    // Whose files count as the system's: root's, except in tests.
    std::uint32_t trustedOwner = 0;

    // The pieces under the prefix of the program in `programFolder` (its bin/).
    static LidGuardInstallLayout besideProgram(const std::string& programFolder);
};

// The one administrator-approved step: pkexec runs the fixed, root-owned
// install program, which takes the user from PKEXEC_UID; the program passes
// it nothing else and never builds shell text. A copy of the program that
// does not sit in a root-owned tree (a build folder) refuses to ask at all:
// pkexec would run, as root, a file that its user could have replaced.
class PkexecLidGuardInstaller final : public QObject, public LidGuardInstaller {
    Q_OBJECT
public:
    static constexpr std::string_view notAnInstalledCopy =
        "Razu-Rodaru can only be installed from an installed copy of Quellora, not from a build folder.";

    // `user`: whose instance of the path unit counts (the program's own user).
    PkexecLidGuardInstaller(LidGuardInstallLayout layout, std::uint32_t user, QObject* parent = nullptr);

    // What the install program leaves behind for this user: the helper and
    // both unit templates as the system's own files, and this user's path
    // unit enabled, linked to that template.
    bool isInstalled() const override;
    std::optional<std::string> installBlocker() const override;
    void install(Completion done) override;

private:
    bool isPathUnitEnabled() const;

    LidGuardInstallLayout m_layout;
    std::uint32_t m_user;
};

} // namespace quellora::platform
