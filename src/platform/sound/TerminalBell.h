#pragma once

namespace quellora::platform {

// The terminal's bell, where the program was started from one: the beep of
// last resort when no sound output works.
void ringTerminalBell();

} // namespace quellora::platform
