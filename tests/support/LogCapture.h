#pragma once

#include "core/util/Log.h"

#include <string>
#include <vector>

namespace quellora::testing {

// Collects the failure lines logged while it lives.
class LogCapture {
public:
    LogCapture() : m_previous(log::setSink([this](const std::string& line) { lines.push_back(line); })) {}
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

private:
    log::Sink m_previous;
};

} // namespace quellora::testing
