#pragma once

#include "core/ports/AppDelegateHooks.h"
#include "core/settings/SettingsPorts.h"

namespace quellora::app {

// What the rest of the program asks of the shell: the engine's hooks, and the
// shell's own look when the stored state or the system's sleep asks for it.
class ShellCallbacks : public AppDelegateHooks, public SettingsShell {
public:
    virtual void refreshMoodIcons() = 0;
    // The program became active or the system woke: decay and mood icons.
    virtual void didBecomeActive() = 0;
};

} // namespace quellora::app
