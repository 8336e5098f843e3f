/*
 * Runs the check panel against a session whose progress is computed from time. A repeating timer
 * calls one update function, which turns elapsed and idle time into values on the session given to
 * the panel. The first update comes before the panel is shown, so it opens with values already
 * set. Once progress reaches 1 the ticking stops, the panel finishes and a second timer ends the
 * event loop.
 */
#include "app/HardcoreCheckPreview.h"

#include "app/HardcoreDesktop.h"
#include "core/engine/RingingSession.h"
#include "core/model/Alarm.h"
#include "core/model/Settings.h"
#include "core/ringing/HardcorePreview.h"
#include "platform/power/DesktopIdleTime.h"
#include "platform/sound/SoundServices.h"
#include "platform/store/PosixStateStorage.h"
#include "platform/time/QtTime.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "ui/shell/ScreenWait.h"

#include <QApplication>
#include <QPalette>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace quellora::app {

namespace {

using namespace HardcorePreview;

// setColor without a group sets a role for active, inactive and disabled alike; roles not named
// here keep the default palette's colors.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

} // namespace

int runHardcoreCheckPreview(int argc, char** argv)
{
    // Parsed before QApplication is made, because its constructor removes the arguments Qt itself
    // understands from argc and argv.
    const Options options = parse(std::vector<std::string>(argv, argv + argc));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    // Closing the panel does not end the event loop; the exit timer at the end does.
    QApplication::setQuitOnLastWindowClosed(false);
    if (options.dark)
        QApplication::setPalette(darkPalette());

    // These services are declared before the panel that is built from them, so they are destroyed
    // after it.
    platform::SystemClock clock;
    platform::QtTimerService timers;
    const std::string dataFolder = platform::defaultDataDirectory();
    platform::SoundServices sound(clock, timers, dataFolder + "/Sounds", [] { return Settings{}; });
    platform::DesktopIdleTime idleTime;
    const auto otherWindows = makeOtherWindowList();
    ui::HardcorePositionMemory memory(userDefaultsFile(dataFolder));
    ui::HardcoreCheckPanel panel({.sounds = sound.effectSounds(),
                                  .clock = clock,
                                  .timers = timers,
                                  .otherWindows = *otherWindows,
                                  .memory = memory,
                                  .processId = static_cast<std::int64_t>(::getpid()),
                                  .keepOnEveryDesktop = everyDesktopKeeper()});
    if (options.dark)
        panel.setDark(true);

    // The panel only shows the check: nothing on it reports back.
    auto session = std::make_shared<RingingSession>(Alarm{}, 1, RingingSession::Phase::hardcoreCheck,
                                                    std::vector<MissionType>{MissionType::tap}, true,
                                                    RingingSession::Trigger::scheduled, sound.effectSounds(), nullptr);
    const auto screens = QGuiApplication::screens();
    if (const auto index = screenIndex(options, static_cast<int>(screens.size())))
        panel.setScreen(screens.at(*index));

    const TimePoint start = clock.now();
    const double idleBaseline = idleTime.seconds().value_or(0.0);
    auto update = [&] {
        // Measured from the start instead of summed per tick, so a late tick loses no time: one
        // arriving 2.3 seconds in passes 2.3.
        const double seconds = std::chrono::duration<double>(clock.now() - start).count();
        const Step now = step(seconds, options, idleTime.seconds(), idleBaseline);
        session->setHardcoreProgress(now.progress);
        session->setHardcoreElapsedSeconds(now.elapsedSeconds);
        session->setHardcoreIdleRemainingSeconds(now.idleRemainingSeconds);
        return now.progress;
    };
    update();
    // No window can be made without a screen: the panel waits for the first
    // one, and with no frame now no line is written.
    bool finished = false;
    // The callback may run long after this call, even once the check is over; the flag then keeps
    // a finished panel from opening.
    ui::whenScreenAvailable(&application, [&] {
        if (!finished)
            panel.show(session);
    });
    if (const auto frame = panel.frameForCapture()) {
        const std::string line = frameLine(frame->x(), frame->y(), frame->width(), frame->height()) + "\n";
        std::fputs(line.c_str(), stdout);
    }
    // Output to a pipe is buffered in blocks, so without the flush a reader could wait for the
    // line until the process ends.
    std::fflush(stdout);

    Timer ticks;
    Timer exit;
    ticks = timers.repeating(tickInterval, [&] {
        if (update() < 1)
            return;
        // Dropping the repeating timer makes the completion run once. The exit timer's handle is
        // declared outside this callback so that it outlasts it.
        ticks.reset();
        finished = true;
        session->setHardcoreProgress(1.0);
        session->setHardcoreCompleted(true);
        panel.finish();
        exit = timers.once(exitDelay, [] { QCoreApplication::exit(0); });
    });
    return QApplication::exec();
}

} // namespace quellora::app
