#include "platform/log/SyslogSink.h"

#include "core/util/Log.h"

#include <syslog.h>

#include <cstdio>
#include <string>

namespace quellora::platform {

void installSyslogSink()
{
    openlog("dovrel", LOG_PID, LOG_USER);
    log::setSink([](const std::string& line, log::Level level) {
        std::fprintf(stderr, "%s\n", line.c_str());
        const int priority = level == log::Level::failure  ? LOG_ERR
                             : level == log::Level::notice ? LOG_NOTICE
                                                           : LOG_INFO;
        // The line is data: it goes through "%s", never as the format.
        syslog(priority, "%s", line.c_str());
    });
}

} // namespace quellora::platform
