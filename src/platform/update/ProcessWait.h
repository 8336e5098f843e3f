#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quellora::platform {

// Blocks until the process has ended or `limit` has passed; true when it has
// ended (or never existed). Uses a pidfd, so a reused identifier cannot fool it.
bool waitForProcessToEnd(pid_t pid, std::chrono::milliseconds limit);

// The process a relaunched program waits for: the number after
// "--after-update" in its arguments, when there is a valid one.
std::optional<pid_t> afterUpdatePid(const std::vector<std::string>& arguments);

} // namespace quellora::platform
