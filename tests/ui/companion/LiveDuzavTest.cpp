#include "ui/companion/LiveDuzav.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace quellora::ui {
namespace {

Duzav companionAt(int stage, double frameRate = 30)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.fills = true;
    duzav.animated = true;
    duzav.frameRate = frameRate;
    return duzav;
}

int runningTimers(const QObject& object)
{
    int running = 0;
    for (const QTimer* timer : object.findChildren<QTimer*>())
        running += timer->isActive() ? 1 : 0;
    return running;
}

struct LiveFixture : ::testing::Test {
    void SetUp() override
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(240, 240);
        live = new LiveDuzav(companionAt(5), &window);
        live->resize(240, 240);
    }

    void show()
    {
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    LiveDuzav* live = nullptr;
};

TEST_F(LiveFixture, PacersRunOnlyOnScreenAndTheFastOneOnlyForMovingRiders)
{
    EXPECT_EQ(runningTimers(*live), 0);
    show();
    EXPECT_NEAR(live->slowPace(), 30, 1);
    EXPECT_NEAR(live->fastPace(), 60, 3);

    // No riders at the halo stage, and none on a wilted companion.
    live->setDuzav(companionAt(2));
    EXPECT_GT(live->slowPace(), 0);
    EXPECT_EQ(live->fastPace(), 0);
    Duzav wilted = companionAt(7);
    wilted.wilted = true;
    live->setDuzav(wilted);
    EXPECT_EQ(live->fastPace(), 0);

    // Slow rates of 1 or less (or not a number) run at one frame a second;
    // above 60 the riders keep up with the companion.
    live->setDuzav(companionAt(7, std::nan("")));
    EXPECT_NEAR(live->slowPace(), 1, 1e-9);
    live->setDuzav(companionAt(7, 120));
    EXPECT_GE(live->fastPace(), 120);

    window.hide();
    QApplication::processEvents();
    EXPECT_EQ(live->slowPace(), 0);
    EXPECT_EQ(runningTimers(*live), 0);
}

TEST_F(LiveFixture, LayersTogetherMatchTheWholeDrawing)
{
    live->setTimeSource([] { return 17.25; });
    live->drawSlow();
    live->drawFast();
    QImage layered(240, 240, QImage::Format_ARGB32_Premultiplied);
    layered.fill(Qt::black);
    live->render(&layered);

    Duzav whole = companionAt(5);
    whole.time = 17.25;
    QImage direct(240, 240, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::black);
    {
        QPainter painter(&direct);
        paintDuzav(painter, whole, QRectF(0, 0, 240, 240), 17.25);
    }
    // Composited in steps, with the back scaled from its resting picture,
    // edges round a little differently; the picture is the same.
    double total = 0;
    int worst = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const QRgb a = layered.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b))});
            total += difference;
            worst = std::max(worst, difference);
        }
    EXPECT_LT(total / (240 * 240), 1.0);
    std::printf("layered against whole: mean %.3f, worst %d\n", total / (240 * 240), worst);
    direct.save(QStringLiteral("/work/pngs/companion/live-whole.png"));
    layered.save(QStringLiteral("/work/pngs/companion/live-layers.png"));
}

TEST_F(LiveFixture, LiftSpringsToFivePercentAndBack)
{
    show();
    live->setLifted(true);
    QElapsedTimer waited;
    waited.start();
    while (std::abs(live->liftScale() - 1.05) > 1e-3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_NEAR(live->liftScale(), 1.05, 1e-3);
    live->setLifted(false);
    waited.restart();
    while (std::abs(live->liftScale() - 1.0) > 1e-3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_NEAR(live->liftScale(), 1.0, 1e-3);
}

// The cost of the live companion at the size of the companion page's hero:
// a slow frame (back and front layers) and a fast frame (riders), and what a
// second of both costs at 30 and 60 frames a second. Printed, not asserted:
// timings on a loaded machine say nothing about faults.
TEST_F(LiveFixture, FrameCost)
{
    // The companion page's hero: 380 points square, the body at its own size.
    Duzav hero = companionAt(7);
    hero.fills = false;
    hero.lively = true;
    live->setDuzav(hero);
    live->resize(380, 380);
    QImage target(380, 380, QImage::Format_ARGB32_Premultiplied);
    constexpr int frames = 60;
    // Processor time of this thread, so other work on the machine counts less.
    const auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    double started = cpuMs();
    for (int k = 0; k < frames; ++k)
        live->drawSlow();
    const double slowMs = (cpuMs() - started) / frames;
    started = cpuMs();
    for (int k = 0; k < frames; ++k) {
        live->drawFast();
        live->render(&target, QPoint(), live->lastFastArea());
    }
    const double fastMs = (cpuMs() - started) / frames;
    const double share = (30 * slowMs + 60 * fastMs) / 1000;
    std::printf("live companion 380x380: slow frame %.2f ms, fast frame + composite %.2f ms, %.1f%% of a core\n",
                slowMs, fastMs, share * 100);
    RecordProperty("slowFrameMicros", static_cast<int>(slowMs * 1000));
    RecordProperty("fastFrameMicros", static_cast<int>(fastMs * 1000));
}

} // namespace
} // namespace quellora::ui
