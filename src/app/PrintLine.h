#pragma once

#include <cstdio>
#include <string>

namespace quellora::app {

// One line on standard output, flushed at once: the preview and render
// modes are read line by line by whoever started them.
inline void printLine(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace quellora::app
