#pragma once

#include "core/ports/LidGuardInstaller.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>

namespace quellora::platform {

// Where the lid guard's root-owned pieces live. The package installs the
// helper and its install program; the install program writes the units.
struct LidGuardInstallLayout {
    std::string installProgram;
    std::string helperProgram;
    // Where a build tree puts the install program: beside the program itself.
    std::string builtInstallProgram;
    std::string unitFolder = "/etc/systemd/system";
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

    explicit PkexecLidGuardInstaller(LidGuardInstallLayout layout, QObject* parent = nullptr);

    bool isInstalled() const override;
    std::optional<std::string> installBlocker() const override;
    void install(Completion done) override;

private:
    LidGuardInstallLayout m_layout;
};

} // namespace quellora::platform
