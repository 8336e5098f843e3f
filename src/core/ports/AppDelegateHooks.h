#pragma once

#include "core/ports/Clock.h"

#include <optional>

namespace quellora {

// The application shell's operations that the alarm engine calls. The command
// line modes run without a shell, so holders take a nullable pointer.
class AppDelegateHooks {
public:
    virtual ~AppDelegateHooks() = default;

    // Hides the main window and leaves only the status item.
    virtual void hideToMenuBar() = 0;
    // Hides or shows the status item; hidden with `restoreAfter` shows it
    // again after that long.
    virtual void setMenuBarHiddenForSnooze(bool hidden, std::optional<Millis> restoreAfter) = 0;
};

} // namespace quellora
