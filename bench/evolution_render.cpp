// The whole offline render of the evolution beside the encoder alone, fed
// the very frames of the movie with the same settings: all of them are drawn
// beforehand into a file that the encoder then reads through a mapping, so
// that only the encoding is timed. (A few frames taken round would not do:
// the encoder finds less to reuse between frames far apart than between the
// movie's neighbours, and the baseline would come out slower than the movie.)
// Drawing runs beside the encoder on the other processors; the render should
// cost little more than the encoding itself. One run each: compare the two
// wall times, and again pinned to two processors:
//
//   build/bin/bench_evolution_render
//   taskset -c 0,1 build/bin/bench_evolution_render
#include "app/EvolutionRender.h"
#include "core/companion/EvolutionMoviePlan.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "platform/companion/MovieModule.h"
#include "ui/companion/EvolutionMoviePicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace quellora;
namespace Plan = EvolutionMoviePlan;

platform::MovieTools& tools()
{
    static platform::MovieModule module;
    auto found = module.tools();
    if (!found)
        throw std::runtime_error(found.message());
    return **found;
}

void BM_EncoderAlone(benchmark::State& state)
{
    const ui::EvolutionMoviePicture picture(QSize(Plan::movieWidth, Plan::movieHeight));
    QTemporaryDir folder;
    // Every frame of the movie, one after the other, as the encoder takes them.
    QFile frames(folder.filePath(QStringLiteral("frames.raw")));
    if (!frames.open(QIODevice::ReadWrite)) {
        state.SkipWithError("cannot write the frames");
        return;
    }
    qsizetype frameBytes = 0;
    int bytesPerLine = 0;
    for (int n = 0; n < Plan::movieFrameCount; ++n) {
        const QImage frame = picture.render({4, 5, Plan::frameTime(n)});
        frameBytes = frame.sizeInBytes();
        bytesPerLine = static_cast<int>(frame.bytesPerLine());
        if (frames.write(reinterpret_cast<const char*>(frame.constBits()), frameBytes) != frameBytes) {
            state.SkipWithError("cannot write the frames");
            return;
        }
    }
    frames.flush();
    const uchar* movie = frames.map(0, frames.size());
    if (!movie) {
        state.SkipWithError("cannot map the frames");
        return;
    }
    // Read once before the timing, so the frames come from memory.
    std::uint64_t touched = 0;
    for (qint64 at = 0; at < frames.size(); at += 4096)
        touched += movie[at];
    benchmark::DoNotOptimize(touched);
    const AudioBuffer sound = *EvolutionJingleSynth::buffer();
    for (auto _ : state) {
        auto encoder = tools().createEncoder();
        platform::MovieFormat format;
        format.sourceWidth = format.width = Plan::movieWidth;
        format.sourceHeight = format.height = Plan::movieHeight;
        format.framesPerSecond = Plan::movieFramesPerSecond;
        format.audioBitRate = Plan::movieAudioBitRate;
        format.videoBitRate = Plan::movieVideoBitRate;
        if (!encoder->open(folder.filePath(QStringLiteral("alone.mp4")).toStdString(), format, sound))
            state.SkipWithError("cannot open the movie");
        for (int n = 0; n < Plan::movieFrameCount; ++n) {
            if (!encoder->addFrame(movie + static_cast<qsizetype>(n) * frameBytes, bytesPerLine))
                state.SkipWithError("cannot encode a frame");
        }
        if (!encoder->finish())
            state.SkipWithError("cannot finish the movie");
    }
}

void BM_WholeRender(benchmark::State& state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        const auto written = app::renderEvolution({folder.path().toStdString(), {4, 5}, std::nullopt}, tools());
        if (!written)
            state.SkipWithError(written.message().c_str());
    }
}

BENCHMARK(BM_EncoderAlone)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WholeRender)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
