#include "platform/log/SyslogSink.h"

#include "core/util/Log.h"

#include <syslog.h>

#include <cstdio>
#include <string>

namespace quellora::platform {

void installSyslogSink()
{
    openlog("dovrel", LOG_PID, LOG_USER);
    log::setSink([](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        // The line is data: it goes through "%s", never as the format.
        syslog(LOG_ERR, "%s", line.c_str());
    });
}

} // namespace quellora::platform
