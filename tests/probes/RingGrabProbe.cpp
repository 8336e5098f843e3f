// A ring shown by the program's own ring windows and immersion, driven over
// standard input for the X11 tests. It reports on standard output, one line
// each: "held <window>" / "free" when the keyboard hold changes or passes to
// another window (one built again after it was taken away), each followed
// by "mission <address>" of the mission view it shows (0: none), "key <text>"
// for each key that reached a ring window and "mainkey <text>" for each that
// reached the ordinary window, "active <title>" when a window of the program
// takes the keyboard, "mainwindow <window>" once an
// ordinary window opened over the ring is drawn, "stopped" once SIGTERM has
// ended the event loop and the ring is gone (the process then stays connected
// to the display until "exit").
// Started with the argument "math", the ring has a mission.
// Commands: "dismiss", "mainwindow", "hang" (the main thread blocks until the
// next line), "throw" (an exception escapes a handler: the process reports
// "terminated" from its terminate handler, which runs after the program's own,
// and stays connected until the next line), "exit".
#include "app/HardcoreDesktop.h"
#include "app/RingImmersion.h"
#include "app/RingScreenFactory.h"
#include "core/engine/RingingSession.h"
#include "platform/shell/TerminationSignals.h"
#include "platform/time/QtTime.h"
#include "support/Alarms.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/RingingView.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/ringing/RingingWindowController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

using namespace quellora;

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Blocks until a whole line came; empty at the end of input.
std::string readLine()
{
    std::string line;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line.push_back(c);
    }
    return line;
}

class KeyReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return false;
        // Reported once, by the window itself: a key an ordinary window's
        // widgets pass on reaches it again.
        auto* widget = static_cast<QWidget*>(watched);
        const std::string text = static_cast<QKeyEvent*>(event)->text().toStdString();
        if (qobject_cast<ui::RingingWindow*>(widget->window()))
            say("key " + text);
        else if (widget->isWindow())
            say("mainkey " + text);
        return false;
    }
};

[[noreturn]] void reportTermination()
{
    say("terminated");
    readLine();
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    // Installed first, so the program's own handler runs before it.
    std::set_terminate(reportTermination);
    QApplication app(argc, argv);
    platform::TerminationSignals terminations;
    // Ends as the program does, with exit(): quit() first asks every window to
    // close, and a ring window refuses.
    QObject::connect(&terminations, &platform::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::exit(0); });

    testing::FakeEffectSounds sounds;
    auto immersion = app::makeScreenImmersion();
    platform::SystemClock clock;
    platform::QtTimerService timers;
    auto controller = std::make_unique<ui::RingingWindowController>(app::ringScreenFactory({.clock = clock, .timers = timers, .sounds = sounds}), *immersion);
    controller->keepOnEveryDesktop = app::everyDesktopKeeper();
    KeyReporter keys;
    app.installEventFilter(&keys);

    QTimer holdWatch;
    // The window holding the keyboard; 0 while none does.
    WId holder = 0;
    QObject::connect(&holdWatch, &QTimer::timeout, controller.get(), [&] {
        auto* window = controller->keyWindow();
        const WId now = immersion->holdsKeyboard() && window ? window->winId() : 0;
        if (now == holder)
            return;
        holder = now;
        say(holder ? "held " + std::to_string(holder) : std::string("free"));
        const auto* view = window ? qobject_cast<const ui::RingingView*>(window->content()) : nullptr;
        say("mission " + std::to_string(reinterpret_cast<quintptr>(view ? view->missionView() : nullptr)));
    });
    holdWatch.start(20);

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("main"));
    mainWindow.setGeometry(100, 100, 400, 300);
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &mainWindow, [](QWindow* window) {
        if (window)
            say("active " + window->title().toStdString());
    });

    QTimer mainWatch;
    QObject::connect(&mainWatch, &QTimer::timeout, &mainWindow, [&] {
        if (!mainWindow.windowHandle() || !mainWindow.windowHandle()->isExposed())
            return;
        mainWatch.stop();
        say("mainwindow " + std::to_string(mainWindow.winId()));
    });

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &mainWindow, [&] {
        const std::string command = readLine();
        if (command == "dismiss") {
            controller->dismiss();
        } else if (command == "mainwindow") {
            mainWindow.show();
            mainWatch.start(20);
        } else if (command == "hang") {
            readLine();
        } else if (command == "throw") {
            throw std::runtime_error("a fault in the ring screen");
        } else if (command == "exit" || command.empty()) {
            commands.setEnabled(false);
            QCoreApplication::exit(0);
        }
    });

    std::vector<MissionType> missions;
    if (argc > 1 && std::string(argv[1]) == "math")
        missions.push_back(MissionType::math);
    controller->show(std::make_shared<RingingSession>(testing::alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                      missions, false, RingingSession::Trigger::scheduled, sounds,
                                                      std::make_shared<testing::FakeRingingActions>()),
                     RingScreenLook{.mode = RingScreenLook::Mode::immersive});
    app.exec();
    controller.reset();
    if (commands.isEnabled()) {
        say("stopped");
        while (readLine() != "exit") {
        }
    }
    return 0;
}
