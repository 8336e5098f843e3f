/*
 * Writes one bell character to standard error when that is a terminal, else to the controlling
 * terminal, and stays silent when there is neither.
 */
#include "platform/sound/TerminalBell.h"

#include <fcntl.h>
#include <unistd.h>

namespace quellora::platform {

void ringTerminalBell()
{
    const char bell = '\a';
    if (isatty(STDERR_FILENO)) {
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, &bell, 1);
        return;
    }
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
        [[maybe_unused]] const auto written = ::write(tty, &bell, 1);
        ::close(tty);
    }
}

} // namespace quellora::platform
