// The render's frame queue: frames drawn on several threads come out in
// order, the drawing runs on Qt's own pool (where Qt paints large fills on
// the drawing thread itself), and a render that stops early waits for the
// drawing before anything it uses goes away.
#include "app/FramesInOrder.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quellora::app {
namespace {

QImage numbered(int frame)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(static_cast<QRgb>(frame)));
    return image;
}

int numberOf(const QImage& image)
{
    return static_cast<int>(image.pixel(0, 0) & 0xffffff);
}

TEST(FramesInOrder, FramesComeOutInOrderThoughDrawnOutOfItOnQtsPool)
{
    std::mutex mutex;
    std::condition_variable drawnChanged;
    bool thirdDrawn = false;
    std::atomic<int> offThePool{0};
    const auto draw = [&](int frame) {
        if (!QThreadPool::globalInstance()->contains(QThread::currentThread()))
            ++offThePool;
        if (frame == 0) {
            // The first frame is done only after a later one, when the pool
            // has room for two at once.
            std::unique_lock lock(mutex);
            drawnChanged.wait_for(lock, std::chrono::seconds(10), [&] { return thirdDrawn; });
        }
        if (frame == 2) {
            std::lock_guard lock(mutex);
            thirdDrawn = true;
            drawnChanged.notify_all();
        }
        return DrawnFrame{numbered(frame), frame == 7 ? "frame 7 could not be drawn" : ""};
    };
    FramesInOrder frames(12, 3, draw);
    for (int n = 0; n < 12; ++n) {
        const DrawnFrame frame = frames.next();
        EXPECT_EQ(numberOf(frame.image), n);
        EXPECT_EQ(frame.failure.empty(), n != 7);
    }
    EXPECT_EQ(frames.next().failure, "no frame is left");
    EXPECT_EQ(offThePool, 0);
}

TEST(FramesInOrder, StoppingEarlyWaitsForEveryDrawingThreadAndDrawsLittleMore)
{
    std::atomic<int> drawn{0};
    std::atomic<int> left{0};
    constexpr int workers = 2;
    {
        FramesInOrder frames(
            1000, workers,
            [&drawn](int frame) {
                ++drawn;
                return DrawnFrame{numbered(frame), {}};
            },
            [&left] {
                // Letting go of a thread's pictures takes a moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++left;
            });
        ASSERT_EQ(numberOf(frames.next().image), 0);
    }
    // Every drawing thread let go before the queue was gone, and none drew
    // far ahead of the one frame taken.
    EXPECT_EQ(left, workers);
    EXPECT_LE(drawn, 1 + 2 * workers + workers);
}

} // namespace
} // namespace quellora::app
