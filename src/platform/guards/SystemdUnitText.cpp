/*
 * Turns launch calendar entries and the program's path into the text of a systemd service and its
 * timer, without touching the disk. The path goes through execStartValue first, and
 * serviceUnitText then takes the result as it stands and only appends the flag, so it must already
 * be quoted. The timer names the service in its Unit= line, which has to match the file name the
 * service is stored under.
 */
#include "platform/guards/SystemdUnitText.h"

#include "core/shell/CommandLineMode.h"

#include <algorithm>
#include <cstdio>

namespace quellora::platform {

namespace {

constexpr std::string_view envProgram = "/usr/bin/env";

bool isControl(unsigned char c)
{
    // Taken as unsigned, since UTF-8 bytes from 0x80 up are negative in a signed char and would
    // pass for control characters.
    return c < 0x20 || c == 0x7f;
}

// What systemd accepts as the executable's own path (its "safe string" rule).
bool isSafeExecutablePath(std::string_view path)
{
    return std::none_of(path.begin(), path.end(), [](char c) {
        return isControl(static_cast<unsigned char>(c)) || c == '\\' || c == '"' || c == '\'';
    });
}

std::string twoDigits(int value)
{
    // Holds two digits and the terminator, so the value must lie in 0 to 99: 7 gives "07".
    char text[3];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string_view systemdDayName(Weekday day)
{
    // systemd's names happen to be the short labels the program shows.
    return shortLabel(day);
}

} // namespace

std::string onCalendarValue(const LaunchCalendarEntry& entry)
{
    const auto time = twoDigits(entry.hour) + ":" + twoDigits(entry.minute) + ":00";
    if (const auto* weekday = std::get_if<Weekday>(&entry.day))
        return std::string(systemdDayName(*weekday)) + " *-*-* " + time;
    // The day is either a weekday or a date, and the weekday has just been ruled out.
    const auto date = std::get<std::chrono::year_month_day>(entry.day);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return std::string(day) + " " + time;
}

std::string quotedExecArgument(std::string_view argument)
{
    std::string out = "\"";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '%' || c == '$') {
            out += c;
            out += c;
        } else if (isControl(byte)) {
            // A newline, 0x0a, becomes \x0a: four characters and the terminator fill the buffer.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> execStartValue(std::string_view executable)
{
    if (executable.empty() || executable.front() != '/')
        return std::nullopt;
    if (!isSafeExecutablePath(executable))
        return std::string(envProgram) + " -- " + quotedExecArgument(executable);
    // The executable's own word takes specifiers but no variables, so only
    // "%" is doubled.
    std::string out = "\"";
    // "/opt/50%/app" is written as "/opt/50%%/app", while a "$" stays single.
    for (const char c : executable) {
        out += c;
        if (c == '%')
            out += c;
    }
    out += '"';
    return out;
}

std::string serviceUnitText(std::string_view execStart)
{
    std::string text;
    text += "[Unit]\n";
    text += "Description=Quellora alarm clock\n";
    text += "After=graphical-session.target\n";
    text += "PartOf=graphical-session.target\n";
    text += "\n[Service]\n";
    text += "Type=exec\n";
    // A start while the program already runs outside this unit hands over to
    // that instance, which stays the one that rings.
    text += "ExecStart=" + std::string(execStart) + " " + std::string(launchAgentFlag) + "\n";
    text += "\n[Install]\n";
    text += "WantedBy=graphical-session.target\n";
    return text;
}

std::string timerUnitText(const std::vector<LaunchCalendarEntry>& entries)
{
    std::string text;
    text += "[Unit]\n";
    text += "Description=Starts Quellora at alarm times\n";
    text += "\n[Timer]\n";
    // Several OnCalendar= lines add up: the timer elapses at each of them.
    for (const auto& entry : entries)
        text += "OnCalendar=" + onCalendarValue(entry) + "\n";
    // systemd's default accuracy of one minute could start the program that much after the alarm
    // time.
    text += "AccuracySec=1s\n";
    text += "Unit=com.dovrel.app.service\n";
    text += "\n[Install]\n";
    text += "WantedBy=timers.target\n";
    return text;
}

} // namespace quellora::platform
