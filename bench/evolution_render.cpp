// The whole offline render of the evolution beside the encoder alone, fed
// the very frames of the movie with the same settings: all of them are drawn
// beforehand into a file that the encoder then reads through a mapping, so
// that only the encoding is timed. (A few frames taken round would not do:
// the encoder finds less to reuse between frames far apart than between the
// movie's neighbours, and the baseline would come out slower than the movie.)
// Drawing runs beside the encoder on the other processors; the render should
// cost little more than the encoding itself. The two are run in turn, round
// after round, the order swapped every round so that neither always meets
// the machine warmer or busier; each round's wall times are printed, then the
// medians and their ratio (whole render over encoder alone). Read it on its
// own and pinned to two processors:
//
//   build/bin/bench_evolution_render [rounds, default 5]
//   taskset -c 0,1 build/bin/bench_evolution_render
#include "app/EvolutionRender.h"
#include "core/companion/EvolutionMoviePlan.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "platform/companion/MovieModule.h"
#include "ui/companion/EvolutionMoviePicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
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

// Seconds of wall time that `work` takes.
template <typename Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every frame of the movie, drawn once into a file and mapped, for the
// encoder to take one after the other as the render hands them over.
class EncoderAlone {
public:
    EncoderAlone() : m_frames(m_folder.filePath(QStringLiteral("frames.raw")))
    {
        const ui::EvolutionMoviePicture picture(QSize(Plan::movieWidth, Plan::movieHeight));
        if (!m_frames.open(QIODevice::ReadWrite))
            throw std::runtime_error("cannot write the frames");
        for (int n = 0; n < Plan::movieFrameCount; ++n) {
            const QImage frame = picture.render({4, 5, Plan::frameTime(n)});
            m_frameBytes = frame.sizeInBytes();
            m_bytesPerLine = static_cast<int>(frame.bytesPerLine());
            if (m_frames.write(reinterpret_cast<const char*>(frame.constBits()), m_frameBytes) != m_frameBytes)
                throw std::runtime_error("cannot write the frames");
        }
        m_frames.flush();
        m_movie = m_frames.map(0, m_frames.size());
        if (!m_movie)
            throw std::runtime_error("cannot map the frames");
        // Read once before the timing, so the frames come from memory.
        std::uint64_t touched = 0;
        for (qint64 at = 0; at < m_frames.size(); at += 4096)
            touched += m_movie[at];
        m_touched = touched;
    }

    void encode() const
    {
        auto encoder = tools().createEncoder();
        platform::MovieFormat format;
        format.sourceWidth = format.width = Plan::movieWidth;
        format.sourceHeight = format.height = Plan::movieHeight;
        format.framesPerSecond = Plan::movieFramesPerSecond;
        format.audioBitRate = Plan::movieAudioBitRate;
        format.videoBitRate = Plan::movieVideoBitRate;
        if (!encoder->open(m_folder.filePath(QStringLiteral("alone.mp4")).toStdString(), format, m_sound))
            throw std::runtime_error("cannot open the movie");
        for (int n = 0; n < Plan::movieFrameCount; ++n) {
            if (!encoder->addFrame(m_movie + static_cast<qsizetype>(n) * m_frameBytes, m_bytesPerLine))
                throw std::runtime_error("cannot encode a frame");
        }
        if (!encoder->finish())
            throw std::runtime_error("cannot finish the movie");
    }

private:
    QTemporaryDir m_folder;
    QFile m_frames;
    const uchar* m_movie = nullptr;
    qsizetype m_frameBytes = 0;
    int m_bytesPerLine = 0;
    const AudioBuffer m_sound = *EvolutionJingleSynth::buffer();
    // Kept, so the reading is not left out.
    volatile std::uint64_t m_touched = 0;
};

void renderWhole(const QTemporaryDir& folder)
{
    const auto written = app::renderEvolution({folder.path().toStdString(), {4, 5}, std::nullopt}, tools());
    if (!written)
        throw std::runtime_error(written.message());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        const EncoderAlone alone;
        const QTemporaryDir folder;
        std::vector<double> encoder;
        std::vector<double> whole;
        for (int round = 0; round < rounds; ++round) {
            const auto encode = [&] { encoder.push_back(secondsOf([&] { alone.encode(); })); };
            const auto render = [&] { whole.push_back(secondsOf([&] { renderWhole(folder); })); };
            if (round % 2 == 0) {
                encode();
                render();
            } else {
                render();
                encode();
            }
            std::printf("round %d: encoder alone %.2f s, whole render %.2f s\n", round + 1, encoder.back(),
                        whole.back());
            std::fflush(stdout);
        }
        const double encoderMedian = median(encoder);
        const double wholeMedian = median(whole);
        std::printf("medians of %d rounds: encoder alone %.2f s, whole render %.2f s, ratio %.2fx\n", rounds,
                    encoderMedian, wholeMedian, wholeMedian / encoderMedian);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_evolution_render: %s\n", error.what());
        return 1;
    }
    return 0;
}
