#pragma once

#include "app/ShellEnvironment.h"
#include "core/shell/AppRoute.h"

#include <memory>

namespace quellora {
class Clock;
class TimerService;
} // namespace quellora

namespace quellora::app {

// The real environment of the shell: the store, the ring controller and the
// guards, created in the order the launch sequence asks for them.
std::unique_ptr<ShellEnvironment> makeEngineEnvironment(const Clock& clock, TimerService& timers);

// The editor on a new, unsaved default alarm.
AppRoute newAlarmEditorRoute();

} // namespace quellora::app
