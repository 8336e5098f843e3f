#pragma once

#include "platform/shell/HandOffRequest.h"

#include <cstdint>
#include <optional>
#include <string>

class QWindow;

namespace quellora::platform {

// Brings a window of the running clock forward for a later launch, with the
// tokens that launch was given, so that the desktop lets it take the focus:
// on Wayland the activation token (or else the startup id, which GNOME Shell
// gives in its place) goes with the activation request (Qt 6.4 takes it from
// XDG_ACTIVATION_TOKEN as it asks); on X11 the startup id's
// time stamps the activation of a window on screen, a hidden one carries the
// id as it maps (_NET_STARTUP_ID), and the launch's busy feedback ends.
// Without tokens, or elsewhere, Qt's own activation request.
class LaunchActivation {
public:
    explicit LaunchActivation(LaunchTokens tokens);

    // For this process's own first window on Wayland: a launcher that set
    // only DESKTOP_STARTUP_ID (GNOME Shell 43) has its id used as the
    // activation token. Call once the application object exists.
    static void takeStartupIdAsWaylandToken();

    bool hasTokens() const { return !m_tokens.empty(); }
    // Before a hidden window is shown.
    void beforeShow(QWindow& window);
    // After it is shown; `wasShown`: it was on screen (or minimized) before.
    void activate(QWindow& window, bool wasShown);

    // The X server time in a startup id's "_TIME<n>" ending, if it has one.
    static std::optional<std::uint32_t> startupTime(const std::string& startupId);

private:
    void activateOnX11(QWindow& window, bool wasShown);

    LaunchTokens m_tokens;
};

} // namespace quellora::platform
