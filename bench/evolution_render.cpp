// The whole offline render of the evolution beside the encoder alone, fed
// the same number of frames of the same size with the same settings (the
// frames taken round from a set drawn beforehand). Drawing runs beside the
// encoder on the other processors; the render should cost little more than
// the encoding itself. One run each: compare the two wall times.
#include "app/EvolutionRender.h"
#include "core/companion/EvolutionMoviePlan.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "platform/companion/MovieModule.h"
#include "ui/companion/EvolutionMoviePicture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
    const ui::EvolutionMoviePicture picture(QSize(Plan::kWidth, Plan::kHeight));
    std::vector<QImage> frames;
    for (int n = 0; n < Plan::kFrameCount; n += 12)
        frames.push_back(picture.render({4, 5, Plan::frameTime(n)}));
    const AudioBuffer sound = *EvolutionJingleSynth::buffer();
    QTemporaryDir folder;
    for (auto _ : state) {
        auto encoder = tools().createEncoder();
        platform::MovieFormat format;
        format.sourceWidth = format.width = Plan::kWidth;
        format.sourceHeight = format.height = Plan::kHeight;
        format.videoBitRate = Plan::kVideoBitRate;
        if (!encoder->open(folder.filePath(QStringLiteral("alone.mp4")).toStdString(), format, sound))
            state.SkipWithError("cannot open the movie");
        for (int n = 0; n < Plan::kFrameCount; ++n) {
            const QImage& frame = frames[static_cast<std::size_t>(n) % frames.size()];
            if (!encoder->addFrame(frame.constBits(), static_cast<int>(frame.bytesPerLine())))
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
