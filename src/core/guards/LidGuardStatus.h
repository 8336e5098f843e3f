#pragma once

#include "core/ports/LidGuardHelperStatus.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// Where the helper's installation stands; `failed` carries the message shown.
struct LidGuardInstallPhase {
    enum class Kind { failed, notInstalled, installing, ready };

    Kind kind = Kind::notInstalled;
    std::string message; // only for `failed`

    static LidGuardInstallPhase failed(std::string message) { return {Kind::failed, std::move(message)}; }
    static LidGuardInstallPhase of(Kind kind) { return {kind, {}}; }

    bool operator==(const LidGuardInstallPhase&) const = default;
};

// The sentences of the lid guard ("Razu-Rodaru") that other code sets or compares.
namespace lidGuardText {
inline constexpr std::string_view buildLacksHelper = "This Quellora build does not contain Razu-Rodaru.";
inline constexpr std::string_view approvalCancelled = "Administrator approval was cancelled.";
inline constexpr std::string_view approvalUnavailable = "Could not request administrator approval: ";
inline constexpr std::string_view installIncomplete = "Razu-Rodaru installation did not complete.";
inline constexpr std::string_view requestFailed = "Razu-Rodaru could not create its protection request.";

inline constexpr std::string_view enableFirst = "Enable Razu-Rodaru first.";
inline constexpr std::string_view overnightOff = "Higher battery consumption.";
inline constexpr std::string_view waitingForEnabledAlarm = "Waiting for an enabled alarm. Higher battery consumption.";
inline constexpr std::string_view overnightActive = "Active until the next alarm. Higher battery consumption.";
inline constexpr std::string_view waitingForFollowingAlarm =
    "Waiting for the following alarm. Higher battery consumption.";
} // namespace lidGuardText

// "Scheduled for <start>. Higher battery consumption."
std::string overnightScheduledText(std::string_view formattedStart);

// What to tell the user when the helper is not keeping the computer up while
// protection is wanted; absent while it holds.
std::optional<std::string> lidGuardHelperShortfall(LidGuardHelperActivity activity);

// The sentence that describes the guard: the protection of a ring as the
// helper really carries it, else where the installation stands.
std::string lidGuardStatusText(bool alarmProtected, LidGuardHelperActivity helper, const LidGuardInstallPhase& phase,
                               bool lidGuardEnabled);

} // namespace quellora
