#pragma once

namespace quellora::platform {

// Sends the core's failure lines to stderr and to syslog (facility user).
void installSyslogSink();

} // namespace quellora::platform
