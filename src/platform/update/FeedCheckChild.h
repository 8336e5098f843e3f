#pragma once

#include "core/update/UpdateFeed.h"

#include <cstdio>

namespace quellora::platform {

// The update check run in a short-lived child process of the program: the
// long-lived program then never loads TLS (a library it cannot unload) for a
// check that comes once a day. The child asks the feed once, writes the body
// of a usable answer to `out` and ends with one of these statuses, which
// ChildProcessUpdateFeed reads.
inline constexpr int feedAnswered = 0;
inline constexpr int feedUnanswered = 1;

// Runs the event loop of the process until the feed has answered or failed.
int answerFeedCheck(update::UpdateFeed& feed, std::FILE* out);

} // namespace quellora::platform
