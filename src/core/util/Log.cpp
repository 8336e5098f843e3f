/*
 * Builds the program's log lines and hands them to one process-wide sink, a callable that setSink
 * swaps. failure() goes through formatFailure, which blanks control characters, while notice() and
 * info() share sentence(), which adds the prefix and passes the text on unchanged.
 */
#include "core/util/Log.h"

#include <iostream>
#include <utility>

namespace quellora::log {

namespace {

void writeToStderr(const std::string& line, Level)
{
    std::cerr << line << '\n';
}

// Built on first use, so a line logged during another file's static initialisation still finds a
// sink.
Sink& currentSink()
{
    static Sink sink = writeToStderr;
    return sink;
}

} // namespace

std::string formatFailure(std::string_view what, std::string_view description)
{
    std::string line = "Dovrel: ";
    line.append(what);
    // In UTF-8 the dash is made of bytes of 0x80 and above. The unsigned cast below keeps them; as
    // signed chars they would be negative and be blanked.
    line.append(" \u2014 ");
    line.append(description);
    // Descriptions quote outside text (a state file's values, paths): a line
    // break in them must not split the line or forge another one.
    for (auto& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            c = ' ';
    return line;
}

void failure(std::string_view what, std::string_view description)
{
    const std::string line = formatFailure(what, description);
    if (auto& sink = currentSink())
        sink(line, Level::failure);
}

namespace {

void sentence(std::string_view text, Level level)
{
    std::string line = "Dovrel: ";
    line.append(text);
    if (auto& sink = currentSink())
        sink(line, level);
}

} // namespace

void notice(std::string_view text)
{
    sentence(text, Level::notice);
}

void info(std::string_view text)
{
    sentence(text, Level::info);
}

void write(const std::string& line, Level level)
{
    if (auto& sink = currentSink())
        sink(line, level);
}

Sink setSink(Sink sink)
{
    // An empty sink brings the stderr writer back, so setSink(nullptr) does not silence the log.
    return std::exchange(currentSink(), sink ? std::move(sink) : Sink(writeToStderr));
}

} // namespace quellora::log
