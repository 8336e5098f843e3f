#include "core/util/LatestValueWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace quellora {
namespace {

// A job that blocks until the test lets it go, so the test controls overlap.
struct GatedJob {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    bool started = false;
    std::vector<int> written;

    void run(int value)
    {
        std::unique_lock lock(mutex);
        started = true;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        written.push_back(value);
    }
    void waitStarted()
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return started; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
};

TEST(LatestValueWorker, ValuesSubmittedDuringARunCollapseToTheNewest)
{
    GatedJob job;
    LatestValueWorker<int> worker([&](const int& value) { job.run(value); });

    worker.submit(1);
    job.waitStarted();
    // The first write is stuck (as a slow tool would be); quick changes pile up.
    worker.submit(2);
    worker.submit(3);
    worker.submit(4);
    job.release();
    worker.waitUntilIdle();

    EXPECT_EQ(job.written, (std::vector<int>{1, 4}));
}

TEST(LatestValueWorker, NeverRunsTwoJobsAtOnceAndFinishesWithTheLastValue)
{
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> written;
    {
        LatestValueWorker<int> worker([&](const int& value) {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            written.push_back(value);
            running.fetch_sub(1);
        });
        for (int i = 1; i <= 200; ++i)
            worker.submit(i);
        // Destruction finishes the newest value before stopping.
    }
    EXPECT_FALSE(overlapped);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 200);
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
}

} // namespace
} // namespace quellora
