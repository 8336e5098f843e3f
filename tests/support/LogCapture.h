#pragma once

#include "core/util/Log.h"

#include <string>
#include <vector>

namespace quellora::testing {

// Collects the lines logged while it lives, and their levels.
class LogCapture {
public:
    LogCapture()
        : m_previous(log::setSink([this](const std::string& line, log::Level level) {
            lines.push_back(line);
            levels.push_back(level);
        }))
    {
    }
    ~LogCapture() { log::setSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines begin with `prefix`.
    std::size_t count(const std::string& prefix) const
    {
        std::size_t n = 0;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<log::Level> levels;

private:
    log::Sink m_previous;
};

} // namespace quellora::testing
