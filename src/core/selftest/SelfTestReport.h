#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace quellora::selftest {

// What every check group is handed: it reports one check per call, in order.
using Check = std::function<void(const std::string& description, bool passed)>;

// The self-test's report: one line per check ("✅ " or "❌ " and the
// description), then an empty line and the summary. A failed check is counted
// and the run goes on, so every later check still prints its line.
class SelfTestReport {
public:
    explicit SelfTestReport(std::ostream& out) : m_out(out) {}

    void check(const std::string& description, bool passed);
    Check printer();

    int failures() const { return m_failures; }
    // "All checks passed." or "N check(s) failed.", after an empty line.
    void printSummary();
    // The process's exit status: 0 when every check passed, else 1.
    int exitStatus() const { return m_failures > 0 ? 1 : 0; }

private:
    std::ostream& m_out;
    int m_failures = 0;
};

} // namespace quellora::selftest
