/*
 * Plays one companion evolution in a frameless window outside the normal program. The stages are
 * parsed and a screen is found first, each failing with a printed line and status 1; then the
 * clock, timers and sound are built, the window is made around them and the event loop runs.
 * Either callback, scene over or Escape, ends that loop.
 */
#include "app/EvolutionPreview.h"
#include "app/PrintLine.h"

#include "platform/sound/EvolutionJingle.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/SoundServerModule.h"
#include "platform/time/QtTime.h"
#include "ui/design/DawnBackground.h"
#include "ui/ringing/RingingWindow.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace quellora::app {

namespace {

// The old companion shows alone for a moment before the scene starts.
constexpr Millis leadIn{400};

} // namespace

std::unique_ptr<ui::RingingWindow> makeEvolutionPreviewWindow(EvolutionStages stages, QScreen* screen, TimePoint start,
                                                              ui::EvolutionSequenceView::Services services,
                                                              std::function<void()> onFinished,
                                                              std::function<void()> onEscape)
{
    auto window = std::make_unique<ui::RingingWindow>(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setWindowTitle(QStringLiteral("Quellora"));
    QPalette black = window->palette();
    black.setColor(QPalette::Window, Qt::black);
    window->setPalette(black);
    window->setAutoFillBackground(true);
    window->allowEscape = true;
    window->onEscape = std::move(onEscape);

    auto* sky = new ui::DOVDawnBackground(ui::DawnBackgroundModel{1, 1});
    auto* layout = new QVBoxLayout(sky);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scene view is a child of sky, so Qt deletes it together with the background.
    layout->addWidget(
        new ui::EvolutionSequenceView({stages.from, stages.to, start, true, std::move(onFinished)}, services, sky));
    window->setContent(sky);

    // windowHandle() is null until the native window exists, so it is created here before the
    // screen is set; with a null screen the window keeps its default place.
    window->createWinId();
    if (screen) {
        window->windowHandle()->setScreen(screen);
        window->setGeometry(screen->geometry());
    }
    return window;
}

int runEvolutionPreview(int argc, char** argv)
{
    // Checked before QApplication is built, so a bad stage is reported even where no display can
    // be opened.
    const auto stages = EvolutionCommandLine::stages(std::vector<std::string>(argv, argv + argc));
    if (!stages) {
        printLine("Preview failed: " + stages.message());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    // With this off, closing the window does not end the loop; exit() in the callbacks below does.
    QApplication::setQuitOnLastWindowClosed(false);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().front();
    if (!screen) {
        printLine("Preview failed: there is no screen to show the evolution on.");
        return 1;
    }

    platform::SystemClock clock;
    platform::QtTimerService timers;
    platform::SoundServerModule soundServer;
    platform::LazySoundOutputs outputs(soundServer);
    platform::EvolutionJingle jingle(outputs, clock, timers);

    // Sets the scene's start 400 ms ahead: made at 10:00:00.000, it begins at 10:00:00.400.
    const TimePoint start = clock.now() + leadIn;
    auto window = makeEvolutionPreviewWindow(
        *stages, screen, start, {clock, timers, &jingle},
        [&jingle] {
            jingle.stop();
            QCoreApplication::exit(0);
        },
        [] { QCoreApplication::exit(0); });
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::exec();
    // The scene's view goes before the services it uses.
    window.reset();
    return 0;
}

} // namespace quellora::app
