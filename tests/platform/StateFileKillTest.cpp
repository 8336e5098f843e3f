// A writer killed at random moments never leaves a torn state file.
#include "core/store/PersistedState.h"
#include "platform/store/PosixStateStorage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace quellora;
using namespace quellora::testing;

namespace {

// Two documents of very different sizes, so a torn write could not pass for
// either one.
std::string document(int alarms)
{
    // Hours wrap at 24 and labels run from 0 to 49 characters, so the records differ in length.
    // With one alarm the result holds hour 0 and an empty label.
    PersistedState state;
    for (int i = 0; i < alarms; ++i) {
        Alarm alarm;
        alarm.hour = i % 24;
        alarm.label = std::string(static_cast<std::size_t>(i % 50), 'x');
        state.alarms.push_back(alarm);
    }
    return encodeStateDocument(state);
}

} // namespace

TEST(StateFileKill, FileAlwaysDecodesAfterTheWriterIsKilled)
{
    TempDir temp;
    const auto folder = temp / "Dovrel";
    const std::string small = document(1);
    const std::string large = document(2000); // about a megabyte
    // Written before the first fork, so a child killed before it finishes a write still leaves a
    // complete file for the reader to find.
    ASSERT_TRUE(platform::PosixStateStorage(folder).writeStateFile(small).ok());

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(200, 40000);
    int rounds = 0;
    for (; rounds < 30; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates small (i even) and large (i odd) until the signal ends it. On a
            // failed write it leaves by _exit, which runs neither the destructors nor the exit
            // handlers it inherited from the parent.
            platform::PosixStateStorage storage(folder);
            for (unsigned i = 0;; ++i)
                if (!storage.writeStateFile(i % 2 ? large : small).ok())
                    ::_exit(2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that left by itself had a failed write and was not killed at work, so the round
        // would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);

        platform::PosixStateStorage reader(folder);
        const auto contents = reader.readStateFile();
        ASSERT_EQ(contents.outcome, StateFileContents::Outcome::read) << contents.error;
        ASSERT_TRUE(contents.bytes == small || contents.bytes == large) << "round " << rounds;
        const auto decoded = decodeStateDocument(contents.bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.message();
    }
    EXPECT_EQ(rounds, 30);
}
