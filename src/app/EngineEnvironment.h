#pragma once

#include "app/ShellEnvironment.h"
#include "core/shell/AppRoute.h"

#include <memory>

namespace quellora {
class Clock;
class TimerService;
} // namespace quellora

namespace quellora::app {

class AppDelegate;

// The real environment of the shell: the store, the ring controller and the
// guards, created in the order the launch sequence asks for them.
std::unique_ptr<ShellEnvironment> makeEngineEnvironment(const Clock& clock, TimerService& timers);

// Gives the engine the delegate's hooks (hide to the tray, hide the tray item
// for a snooze, refresh the mood icons); null detaches them.
void attachShell(ShellEnvironment& environment, AppDelegate* delegate);

// The editor on a new, unsaved default alarm.
AppRoute newAlarmEditorRoute();

} // namespace quellora::app
