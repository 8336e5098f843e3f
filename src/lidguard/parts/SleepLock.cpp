#include "SleepLock.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>

namespace quellora::lidguard {

bool SleepLock::take(sd_bus* bus)
{
    if (held())
        return true;
    if (!bus)
        return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int result =
        sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "Inhibit", &error, &reply, "ssss", what, who, why, "block");
    sd_bus_error_free(&error);
    if (result < 0)
        return false;
    int fd = -1;
    // The reply owns the descriptor it carries: keep a copy of our own, and
    // only one, since logind ends the lock when the last copy closes.
    if (sd_bus_message_read(reply, "h", &fd) >= 0 && fd >= 0)
        m_fd = UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
    sd_bus_message_unref(reply);
    return held();
}

} // namespace quellora::lidguard
