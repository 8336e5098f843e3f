/*
 * Checks how a restarted program reads from its arguments which process to wait for, and that the
 * wait tells a process that ended from one that outlived the limit.
 */
#include "platform/update/ProcessWait.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace quellora::platform {
namespace {

TEST(ProcessWaitTest, ReadsThePidAfterTheFlag)
{
    EXPECT_EQ(afterUpdatePid({"dovrel", "--after-update", "812"}), 812);
    EXPECT_FALSE(afterUpdatePid({"dovrel"}));
    EXPECT_FALSE(afterUpdatePid({"dovrel", "--after-update"}));
    EXPECT_FALSE(afterUpdatePid({"dovrel", "--after-update", "81x"}));
    EXPECT_FALSE(afterUpdatePid({"dovrel", "--after-update", "-1"}));
    EXPECT_FALSE(afterUpdatePid({"--after-update", "12"})) << "the program path is no flag";
}

TEST(ProcessWaitTest, WaitsUntilTheProcessEnds)
{
    QProcess sleeper;
    sleeper.start("sleep", {"0.3"});
    ASSERT_TRUE(sleeper.waitForStarted(10000));
    // The sleep lasts 0.3 s against a limit of 30 s, so true means the end was noticed in time.
    EXPECT_TRUE(waitForProcessToEnd(static_cast<pid_t>(sleeper.processId()), std::chrono::seconds(30)));
    sleeper.waitForFinished(10000);

    QProcess longSleeper;
    longSleeper.start("sleep", {"30"});
    ASSERT_TRUE(longSleeper.waitForStarted(10000));
    // Here 100 ms run out long before the 30 s sleep does.
    EXPECT_FALSE(waitForProcessToEnd(static_cast<pid_t>(longSleeper.processId()), std::chrono::milliseconds(100)));
    longSleeper.kill();
    longSleeper.waitForFinished(10000);
}

} // namespace
} // namespace quellora::platform
