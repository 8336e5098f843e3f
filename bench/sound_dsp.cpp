// The sound's DSP: a minute of an extra-loud ring as both outputs render it
// (the alarm sound with the harsh layer through the limiter with 12 dB of
// pre-gain, on the main output and on its twin), and the synthesis of the
// evolution jingle. "realtime" is how many seconds of sound one second of
// computing renders.
#include "core/sound/AlarmRenderer.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "core/sound/ToneSynth.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace quellora;

void BM_ExtraLoudRingWithTwin60s(benchmark::State& state)
{
    const auto sound = std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(ToneSynth::radar()));
    const auto harsh = std::make_shared<const AudioBuffer>(*ToneSynth::makeBuffer(ToneSynth::harsh()));
    constexpr std::size_t minuteFrames = 60 * 44100;
    constexpr std::size_t blockFrames = 1024; // a typical server request
    std::vector<float> block(2 * blockFrames);
    for (auto _ : state) {
        AlarmRenderer main(sound, harsh, true, 1.0f);
        AlarmRenderer twin(sound, harsh, true, 1.0f);
        for (std::size_t done = 0; done < minuteFrames; done += blockFrames) {
            const std::size_t frames = std::min(blockFrames, minuteFrames - done);
            main.render(block.data(), frames);
            benchmark::DoNotOptimize(block.data());
            twin.render(block.data(), frames);
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["realtime"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExtraLoudRingWithTwin60s)->Unit(benchmark::kMillisecond);

void BM_EvolutionJingleSynthesis(benchmark::State& state)
{
    for (auto _ : state) {
        auto samples = EvolutionJingleSynth::samples();
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(11.5 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvolutionJingleSynthesis)->Unit(benchmark::kMillisecond);

void BM_AllTonesAndHarshLayer(benchmark::State& state)
{
    for (auto _ : state) {
        for (auto* tone : {ToneSynth::classic, ToneSynth::radar, ToneSynth::chimes, ToneSynth::beacon, ToneSynth::siren,
                           ToneSynth::pulse, ToneSynth::harsh}) {
            auto samples = tone();
            benchmark::DoNotOptimize(samples.data());
        }
    }
}
BENCHMARK(BM_AllTonesAndHarshLayer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
