// What the sky costs per frame: the home screen's daytime sky with its six
// drifting clouds, at the default window size and at a 1440p full screen.
#include "core/design/HomeClock.h"
#include "ui/design/HomeClouds.h"
#include "ui/design/AnimationDriver.h"
#include "ui/design/HomeSky.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

using quellora::HomeClock::Sky;
using quellora::ui::HomeClouds;

const Sky daytime = quellora::HomeClock::sky(10.0);
const Sky morning = quellora::HomeClock::sky(7.5); // day half-way: every layer blends

QSize sizeOf(const benchmark::State& state)
{
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// Everything drawn from nothing: gradients, 150 stars, sun glow and clouds.
void BM_SkyPaintedFromScratch(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    HomeClouds clouds;
    clouds.rebuild(size, 1);
    double t = 0;
    for (auto _ : state) {
        QPainter painter(&frame);
        quellora::ui::paintHomeSky(painter, morning, QRectF(QPointF(0, 0), QSizeF(size)), &clouds, t);
        t += 1.0 / 60;
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// A full frame as the sky widget draws it: the cached still layers, then the
// six cloud sprites at their drifted places.
void BM_SkyFullFrame(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&still);
        quellora::ui::paintHomeSkyStill(painter, daytime, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    HomeClouds clouds;
    clouds.rebuild(size, 1);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.drawImage(0, 0, still);
        clouds.paint(painter, QPointF(0, 0), t);
        t += 1.0 / 60;
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// A steady drifting frame: only the strips the clouds crossed since the last
// frame are repainted (what the widget asks Qt to update at 60 Hz).
void BM_SkyDriftFrame(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&still);
        quellora::ui::paintHomeSkyStill(painter, daytime, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    HomeClouds clouds;
    clouds.rebuild(size, 1);
    QImage frame = still.copy();
    double t = 0;
    for (auto _ : state) {
        const double next = t + 1.0 / 60;
        QRegion dirty;
        for (std::size_t i = 0; i < 6; ++i) {
            dirty += clouds.frame(i, t).toAlignedRect().adjusted(-1, -1, 1, 1);
            dirty += clouds.frame(i, next).toAlignedRect().adjusted(-1, -1, 1, 1);
        }
        QPainter painter(&frame);
        painter.setClipRegion(dirty);
        for (const QRect& r : dirty)
            painter.drawImage(r.topLeft(), still, r);
        clouds.paint(painter, QPointF(0, 0), next);
        t = next;
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// Laying the clouds out again (on a resize): six blurred sprites.
void BM_CloudSpritesRebuilt(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    for (auto _ : state) {
        HomeClouds clouds;
        clouds.rebuild(size, state.range(2));
        benchmark::DoNotOptimize(&clouds);
    }
}

// The home screen's first frame of the sky: a new sky widget, shown and
// painted once, with everything it makes for that frame (its kept pictures,
// the cloud sprites). The window's first frame waits for it.
void BM_HomeSkyFirstFrame(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    const Sky sky = quellora::HomeClock::sky(static_cast<double>(state.range(2)) / 10);
    QImage frame(size, QImage::Format_RGB32);
    for (auto _ : state) {
        quellora::ui::AnimationDriver animation;
        quellora::ui::HomeSky widget(animation, sky, true);
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.resize(size);
        widget.show();
        widget.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

#define SKY_SIZES ->Args({1080, 700})->Args({2560, 1440})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SkyPaintedFromScratch) SKY_SIZES;
BENCHMARK(BM_SkyFullFrame) SKY_SIZES;
BENCHMARK(BM_SkyDriftFrame) SKY_SIZES;
// Night, the day half-way in over the dawn, and day with clouds.
BENCHMARK(BM_HomeSkyFirstFrame)
    ->Args({1080, 700, 30})
    ->Args({1080, 700, 75})
    ->Args({1080, 700, 110})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloudSpritesRebuilt)->Args({1080, 700, 1})->Args({1080, 700, 2})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
