#pragma once

#include "core/model/Alarm.h"
#include "core/model/Settings.h"

#include <functional>
#include <vector>

namespace quellora {

// The store as the settings screen writes it: a change edits the settings in
// place, then the whole state is written and the change published once (the
// engine hears it and brings the launch agent and the wakes in step).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual const Settings& settings() const = 0;
    virtual const std::vector<Alarm>& alarms() const = 0;
    virtual void changeSettings(const std::function<void(Settings&)>& edit) = 0;
};

// The shell's part in two switches of the screen; absent (null) where the
// program runs without a shell.
class SettingsShell {
public:
    virtual ~SettingsShell() = default;

    // The tray's text of the next alarm follows its switch.
    virtual void refreshStatusTitle() = 0;
    // The taskbar presence follows its switch; on brings the window forward.
    virtual void applyTaskbarPresence() = 0;
};

} // namespace quellora
