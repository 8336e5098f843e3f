/*
 * Chooses the sentences that tell the user whether the lid guard protects an alarm. While an alarm
 * is protected, the helper's activity decides the text; otherwise the installation phase does.
 */
#include "core/guards/LidGuardStatus.h"

namespace quellora {

std::string overnightScheduledText(std::string_view formattedStart)
{
    std::string text = "Scheduled for ";
    text.append(formattedStart);
    text.append(". Higher battery consumption.");
    return text;
}

// An absent result means the helper is holding; lidGuardStatusText() relies on that to fall back
// to its reassuring sentence.
std::optional<std::string> lidGuardHelperShortfall(LidGuardHelperActivity activity)
{
    switch (activity) {
    case LidGuardHelperActivity::holding:
        return std::nullopt;
    case LidGuardHelperActivity::notHolding:
        return "Razu-Rodaru is not keeping the computer awake right now. Keep the lid open.";
    case LidGuardHelperActivity::stoppedLowBattery:
        return "Razu-Rodaru stopped because the battery is low. Keep the lid open.";
    case LidGuardHelperActivity::stoppedHot:
        return "Razu-Rodaru stopped because the computer is running hot. Keep the lid open.";
    case LidGuardHelperActivity::failed:
        return "Razu-Rodaru could not keep the computer awake. Keep the lid open.";
    }
    // A value outside the enumerators reads as not holding, so protection is not claimed for an
    // unknown activity.
    return "Razu-Rodaru is not keeping the computer awake right now. Keep the lid open.";
}

std::string lidGuardStatusText(bool alarmProtected, LidGuardHelperActivity helper, const LidGuardInstallPhase& phase,
                               bool lidGuardEnabled)
{
    using Kind = LidGuardInstallPhase::Kind;
    // Comes before the phase, so a helper that stopped or failed is reported during an alarm even
    // when the installation is ready.
    if (alarmProtected)
        return lidGuardHelperShortfall(helper).value_or("Razu-Rodaru is on. Closing the lid can't silence this alarm.");
    switch (phase.kind) {
    case Kind::ready:
        // The switch matters only in this phase; the others give the same text either way.
        return lidGuardEnabled ? "Ready. It only turns on during alarms, snoozes and wake checks, never all day."
                               : "Razu-Rodaru is installed. Re-enabling it will not ask for a password.";
    case Kind::installing:
        return "Installing Razu-Rodaru\u2026";
    case Kind::failed:
        return phase.message;
    // Leaves the switch for the closing sentence, which a value outside the enumerators gets too.
    case Kind::notInstalled:
        break;
    }
    return "One administrator approval installs Razu-Rodaru. You will not be asked again for daily alarms.";
}

} // namespace quellora
