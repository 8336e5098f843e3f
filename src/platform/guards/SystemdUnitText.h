#pragma once

#include "core/guards/LaunchCalendar.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora::platform {

// The unit files of the launch agent as text, with every value written by
// systemd's own quoting rules.

// An OnCalendar= value in local time: "Mon *-*-* 07:30:00" for a weekly
// entry, "2025-03-06 07:00:00" for a dated one.
std::string onCalendarValue(const LaunchCalendarEntry& entry);

// One ExecStart= word that systemd reads back as exactly `argument`: in
// double quotes, with backslash, quote and control characters C-escaped, and
// "%" and "$" doubled so neither a specifier nor a variable is expanded.
std::string quotedExecArgument(std::string_view argument);

// The ExecStart= value that runs `executable` with no arguments. systemd
// refuses an executable whose path holds a quote, a backslash or a control
// character, so such a path is handed to /usr/bin/env as an argument (still
// no shell). Absent when the path is not absolute.
std::optional<std::string> execStartValue(std::string_view executable);

// The service: starts the program at the graphical login and when the timer
// elapses, with the argument that marks our own starts.
std::string serviceUnitText(std::string_view execStart);

// The timer: one OnCalendar= line per entry, to the second. `entries` must not
// be empty (systemd refuses a timer with nothing to wait for).
std::string timerUnitText(const std::vector<LaunchCalendarEntry>& entries);

} // namespace quellora::platform
