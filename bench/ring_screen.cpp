// What the ring screen costs per frame at a 1440p full screen: a whole frame
// (sky from its cache, clock, mission, snooze pill) beside the floor of any
// whole frame (an opaque picture of the screen copied onto it), the sky
// redrawn as the sunrise moves, the clock's repaint and the quiet bar's
// ten-a-second repaint.
#include "core/engine/RingingSession.h"
#include "core/ports/EffectSounds.h"
#include "core/ringing/RingScreenContent.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/design/ImageBands.h"
#include "ui/ringing/QuietBar.h"
#include "ui/ringing/RingScreenPainting.h"
#include "ui/ringing/RingingView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace quellora;
using Phase = RingingSession::Phase;

class SilentSounds final : public EffectSounds {
public:
    void play(AppSound, float, Millis, std::optional<std::string>) override {}
    void playAnswerChime() override {}
    void resetAnswerChimes() override {}
};

const QSize screenSize(2560, 1440);
const TimePoint sevenFive = TimePoint(std::chrono::hours(24 * 20000 + 7) + std::chrono::minutes(5));

struct Screen {
    explicit Screen(Phase phase)
    {
        Alarm alarm;
        alarm.label = "Morning run";
        session = std::make_shared<RingingSession>(
            alarm, 3, phase, std::vector<MissionType>{MissionType::math, MissionType::aim}, false,
            RingingSession::Trigger::scheduled, sounds, std::make_shared<testing::FakeRingingActions>());
        session->setSunriseProgress(0.6);
        view = std::make_unique<ui::RingingView>(session, time, RingScreenLook{}, true);
        view->setCalendar(Calendar::utc());
        view->resize(screenSize);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        QApplication::processEvents();
    }

    SilentSounds sounds;
    quellora::testing::VirtualTime time{sevenFive};
    std::shared_ptr<RingingSession> session;
    std::unique_ptr<ui::RingingView> view;
};

// A whole frame as the window shows it, children included.
void BM_RingScreenFullFrame(benchmark::State& state)
{
    Screen screen(Phase::ringing);
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.view->render(&frame); // the sky's cache is warm from here on
    for (auto _ : state)
        screen.view->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

// The floor: an opaque picture of the whole screen copied onto the frame, the
// least a whole frame costs whatever is drawn on it.
void BM_RingScreenFrameCopyFloor(benchmark::State& state)
{
    QImage picture(screenSize, QImage::Format_RGB32);
    picture.fill(QColor(0x3A, 0x1B, 0x4C));
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    const QRegion whole(QRect(QPoint(0, 0), screenSize));
    for (auto _ : state) {
        QPainter painter(&frame);
        ui::drawImageInBands(painter, QPointF(0, 0), picture, whole);
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// The sky itself drawn afresh, as each step of the sunrise asks.
void BM_RingScreenSkyRedrawn(benchmark::State& state)
{
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    double progress = 0;
    for (auto _ : state) {
        QPainter painter(&frame);
        ui::paintRingBackdrop(painter, ringing::DawnLook{progress, 1.0}, QRectF(QPointF(0, 0), QSizeF(screenSize)));
        progress = progress > 1 ? 0 : progress + 0.01;
    }
    benchmark::DoNotOptimize(frame.constBits());
}

// The clock's once-a-second repaint: only the area of the time.
void BM_RingScreenClockTick(benchmark::State& state)
{
    Screen screen(Phase::ringing);
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.view->render(&frame);
    const QRect area = screen.view->clockArea();
    for (auto _ : state)
        screen.view->render(&frame, area.topLeft(), QRegion(area));
    benchmark::DoNotOptimize(frame.constBits());
}

// The quiet bar's ten-a-second repaint, with the sky under it.
void BM_RingScreenQuietBarTick(benchmark::State& state)
{
    Screen screen(Phase::ringing);
    screen.session->setQuietUntil(sevenFive + std::chrono::seconds(20));
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.view->render(&frame);
    const QRect bar = screen.view->quietBar()->geometry();
    for (auto _ : state)
        screen.view->render(&frame, bar.topLeft(), QRegion(bar));
    benchmark::DoNotOptimize(frame.constBits());
}

BENCHMARK(BM_RingScreenFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingScreenFrameCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingScreenSkyRedrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingScreenClockTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingScreenQuietBarTick)->Unit(benchmark::kMicrosecond);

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
