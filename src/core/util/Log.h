#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quellora::log {

// How much a line matters, for logs that sort by it (syslog's priorities).
enum class Level {
    // The ordinary course of things worth a trace, such as a first start finding no state file.
    info,
    // Something the user may want to know, though nothing failed.
    notice,
    failure,
};

// A failure the user does not see becomes one line:
//   "Dovrel: " + what failed + " — " + description
// The description is data (an error text, a path), never used as a format.
std::string formatFailure(std::string_view what, std::string_view description);

// Writes the failure line through the current sink.
void failure(std::string_view what, std::string_view description);

// A line that is one sentence of its own: "Dovrel: " + text.
void notice(std::string_view text);
// The same at info level.
void info(std::string_view text);

// Writes a line as it is, already formatted, through the current sink: the
// lines a module's own copy of this log made, into the program's log.
void write(const std::string& line, Level level);

// Where lines go, with their level. The default writes to stderr; the app adds
// syslog; tests capture. Returns the previous sink so a test can put it back.
using Sink = std::function<void(const std::string& line, Level level)>;
Sink setSink(Sink sink);

} // namespace quellora::log
