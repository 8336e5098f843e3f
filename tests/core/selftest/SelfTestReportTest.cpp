/*
 * Checks that a self-test report writes one marked line per check to the given stream, keeps going
 * after a failure, and ends with a summary and an exit status.
 */
#include "core/selftest/SelfTestReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quellora::selftest {
namespace {

TEST(SelfTestReportTest, EveryPassingCheckIsOneMarkedLineAndTheSummarySaysAllPassed)
{
    std::ostringstream out;
    SelfTestReport report(out);
    // The callable reports into the same object, so its lines and the summary land in one stream.
    const Check check = report.printer();
    check("Alarm next occurrence", true);
    check("Garden grows", true);
    report.printSummary();
    EXPECT_EQ(out.str(), "\u2705 Alarm next occurrence\n\u2705 Garden grows\n\nAll checks passed.\n");
    EXPECT_EQ(report.exitStatus(), 0);
}

TEST(SelfTestReportTest, AFailureIsCountedAndTheRunGoesOn)
{
    std::ostringstream out;
    SelfTestReport report(out);
    report.check("first", false);
    report.check("second", true);
    report.check("third", false);
    report.check("fourth", false);
    report.printSummary();
    EXPECT_EQ(out.str(), "\u274C first\n\u2705 second\n\u274C third\n\u274C fourth\n\n3 check(s) failed.\n");
    EXPECT_EQ(report.failures(), 3);
    // The status only tells failure from success: three failures still give 1.
    EXPECT_EQ(report.exitStatus(), 1);
}

} // namespace
} // namespace quellora::selftest
