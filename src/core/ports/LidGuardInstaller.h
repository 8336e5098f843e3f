#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quellora {

// Installs the privileged lid-guard helper with one administrator approval.
class LidGuardInstaller {
public:
    // Absent on success, else the message to show.
    using Completion = std::function<void(std::optional<std::string> failure)>;

    virtual ~LidGuardInstaller() = default;

    // Whether the helper's files are in place, read afresh each time.
    virtual bool isInstalled() const = 0;
    // Why this copy of the program cannot install the helper at all (absent
    // when it can): asked before any approval is requested.
    virtual std::optional<std::string> installBlocker() const = 0;
    // Asks for the approval and installs; `done` runs later on the main loop,
    // never inside this call.
    virtual void install(Completion done) = 0;
};

} // namespace quellora
