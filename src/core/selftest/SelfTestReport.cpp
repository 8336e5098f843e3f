/*
 * Writes check results to the stream as they come and counts the failures for the summary.
 */
#include "core/selftest/SelfTestReport.h"

namespace quellora::selftest {

void SelfTestReport::check(const std::string& description, bool passed)
{
    m_out << (passed ? "\u2705 " : "\u274C ") << description << '\n';
    // Flushed per line, so that finished checks stay visible if a later one crashes.
    m_out.flush();
    if (!passed)
        ++m_failures;
}

Check SelfTestReport::printer()
{
    // Captures this, so the report must outlive the returned function.
    return [this](const std::string& description, bool passed) { check(description, passed); };
}

void SelfTestReport::printSummary()
{
    if (m_failures > 0)
        m_out << '\n' << m_failures << " check(s) failed.\n";
    else
        m_out << "\nAll checks passed.\n";
    m_out.flush();
}

} // namespace quellora::selftest
