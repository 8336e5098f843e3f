#include "platform/guards/XdgAutostartEntry.h"

#include "core/shell/CommandLineMode.h"

namespace quellora::platform {

namespace {

constexpr std::string_view envProgram = "/usr/bin/env";

} // namespace

std::optional<std::string> desktopExecArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        switch (c) {
        case '"':
        case '`':
        case '$':
            quoted += "\\\\";
            quoted += c;
            break;
        case '\\':
            // Escaped for the quoting, then each backslash again for the
            // string value: four in the file stand for one.
            quoted += "\\\\\\\\";
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::optional<std::string> autostartEntryText(std::string_view executable)
{
    if (executable.empty() || executable.front() != '/')
        return std::nullopt;
    const auto program = desktopExecArgument(executable);
    if (!program)
        return std::nullopt;
    // GLib-based sessions drop an entry whose first word, read before its
    // field codes are expanded, names no program, and a doubled "%" names
    // none: such a path goes to /usr/bin/env as an argument instead.
    const std::string command =
        executable.find('%') == std::string_view::npos ? *program : std::string(envProgram) + " -- " + *program;
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Quellora\n";
    text += "Comment=Starts the Quellora alarm clock at login\n";
    text += "Exec=" + command + " " + std::string(launchAgentFlag) + "\n";
    text += "Icon=com.dovrel.app\n";
    text += "Terminal=false\n";
    text += "NoDisplay=true\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

} // namespace quellora::platform
