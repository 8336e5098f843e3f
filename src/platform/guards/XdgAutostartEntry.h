#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quellora::platform {

// The desktop entry that starts the program at login on desktops whose
// sessions never reach graphical-session.target (XFCE, MATE, i3 and others),
// after the freedesktop autostart rules. Where both it and the login service
// fire, the second start finds the first and hands off without a window.

// The file's name in the user's autostart folder.
inline constexpr const char* autostartEntryName = "com.dovrel.app.desktop";

// One Exec= argument as the desktop entry rules read it back: in double
// quotes, with '"', '`', '$' and '\' escaped, that escaping written again as a
// string value, and '%' doubled so no field code is expanded. Absent for text
// with a control character, which an Exec= line cannot carry.
std::optional<std::string> desktopExecArgument(std::string_view argument);

// The whole entry for `executable`, with the argument that marks our own
// starts; absent when the path cannot be written as an Exec= argument.
std::optional<std::string> autostartEntryText(std::string_view executable);

} // namespace quellora::platform
