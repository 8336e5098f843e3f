/*
 * Collects the results of a check group in memory, so that a test can compare them as vectors
 * instead of reading printed text.
 */
#pragma once

#include "core/selftest/SelfTestReport.h"

#include <string>
#include <vector>

namespace quellora::app::selftest::checklines {

// What a check group reported, line by line, in order.
struct CapturedCheckLines {
    struct Line {
        std::string description;
        bool passed = false;
    };
    std::vector<Line> lines;

    quellora::selftest::Check check()
    {
        // The callback keeps a pointer to this object, so the object must outlive it and stay
        // where it is. Lines are appended in call order, and both queries below keep that order.
        return [this](const std::string& description, bool passed) { lines.push_back({description, passed}); };
    }
    std::vector<std::string> descriptions() const
    {
        std::vector<std::string> texts;
        for (const auto& line : lines)
            texts.push_back(line.description);
        return texts;
    }
    // The descriptions of the failed lines.
    std::vector<std::string> failed() const
    {
        std::vector<std::string> texts;
        for (const auto& line : lines)
            if (!line.passed)
                texts.push_back(line.description);
        return texts;
    }
};

} // namespace quellora::app::selftest::checklines
