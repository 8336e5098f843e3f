// What one picture of the companion's evolution costs at a 1080p full screen,
// as the live view paints it over whatever hosts it, at moments of each part
// of the scene: the glow, the flicker with its ripples, the flash, the new
// form with its sparks and the reveal. A display refresh leaves about 16 ms.
#include "core/companion/EvolutionFrame.h"
#include "ui/companion/EvolutionFramePainting.h"
#include "ui/companion/EvolutionMoviePicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace quellora;

const QSize screenSize(1920, 1080);

void BM_EvolutionLiveFrame(benchmark::State& state)
{
    const double t = static_cast<double>(state.range(0)) / 10;
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    const EvolutionFrame scene{4, 5, t};
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        ui::paintEvolutionFrame(painter, scene, QSizeF(screenSize));
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// A frame of the offline movie: sky and rim from their copy, then the scene.
void BM_EvolutionMovieFrame(benchmark::State& state)
{
    const ui::EvolutionMoviePicture picture(QSize(1440, 900));
    const double t = static_cast<double>(state.range(0)) / 10;
    for (auto _ : state) {
        QImage frame = picture.render({4, 5, t});
        benchmark::DoNotOptimize(frame.constBits());
    }
}

BENCHMARK(BM_EvolutionLiveFrame)->Arg(10)->Arg(26)->Arg(50)->Arg(75)->Arg(83)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvolutionMovieFrame)->Arg(50)->Arg(83)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
