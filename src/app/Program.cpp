#include "app/Program.h"

#include "app/AlarmClock.h"
#include "app/CommandLineModes.h"
#include "core/shell/BuildInfo.h"
#include "core/shell/CommandLineMode.h"
#include "core/shell/QuitAndReopen.h"
#include "platform/shell/DisplayWait.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/LaunchActivation.h"
#include "platform/shell/StartupWarmUp.h"
#include "platform/update/ProcessWait.h"
#include "ui/shell/DeferredIconStyle.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace quellora::app {

namespace {

constexpr const char* ownApplicationId = "com.dovrel.app";
constexpr std::chrono::seconds displayPollInterval{2};

QtMessageHandler g_previousHandler = nullptr;

// Qt ends the process with an abort when no display can be opened; say it in
// one line and fail instead of leaving a core dump.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fputs("Quellora cannot open the graphical session's display.\n", stderr);
        std::_Exit(noDisplay);
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
        return;
    }
    const QString line = qFormatLogMessage(type, context, message) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stderr);
}

// A launch that is not the clock: handed off, or told why nothing runs.
int reportLaunch(const platform::InstanceGate& gate, platform::InstanceGate::Outcome outcome)
{
    using Outcome = platform::InstanceGate::Outcome;
    switch (outcome) {
    case Outcome::primary:
    case Outcome::handedOff:
        return 0;
    case Outcome::notAnswered:
        say("Quellora is already running but did not answer.");
        return notTheClock;
    case Outcome::failed:
        say("Quellora cannot make sure that it runs only once, so it does not start: " + gate.failure());
        return notTheClock;
    }
    return notTheClock;
}

// "--quit": the running clock quits as its tray menu's Quit would have it,
// or the user hears why not. Nothing of a clock is started here.
int quitRunningClock()
{
    platform::InstanceGate gate(ownApplicationId);
    const auto outcome = gate.claimOrHandOff(platform::InstanceGate::Request::quit);
    if (outcome == platform::InstanceGate::Outcome::primary) {
        gate.release();
        say("Quellora is not running.");
        return 0;
    }
    if (outcome != platform::InstanceGate::Outcome::handedOff)
        return reportLaunch(gate, outcome);
    switch (gate.answer()) {
    case platform::HandOffAnswer::done:
        return 0;
    case platform::HandOffAnswer::refusedWhileRinging:
        say(refusedQuitReason(true, false));
        return notTheClock;
    case platform::HandOffAnswer::refusedWhileSnoozed:
        say(refusedQuitReason(false, true));
        return notTheClock;
    }
    return notTheClock;
}

} // namespace

int runProgram(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    g_previousHandler = qInstallMessageHandler(messageHandler);
    // Answered before anything else: no mode, no hand-off, no display.
    if (const auto request = findInformationRequest(arguments)) {
        const std::string text =
            *request == InformationRequest::help ? usageText() : versionText(build::shortVersion());
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Modes come first and never hand off: they run even beside a running
    // alarm clock.
    if (const auto mode = findCommandLineMode(arguments))
        return runCommandLineMode(*mode, argc, argv);
    if (asksToQuit(arguments))
        return quitRunningClock();

    // A program relaunched after an update lets the old one end before it
    // asks to be the only instance.
    if (const auto previous = platform::afterUpdatePid(arguments))
        platform::waitForProcessToEnd(*previous, std::chrono::seconds(30));

    // The hand-off needs no display of this process's own: a launch from
    // ssh or a service unit brings forward the clock already on screen.
    // A start by our own units leaves a running clock's window alone.
    const bool ownStart = startedByLaunchAgent(arguments);
    const auto request =
        ownStart ? platform::InstanceGate::Request::stayInBackground : platform::InstanceGate::Request::bringForward;
    // The launcher's tokens let the running clock's window take the focus.
    const platform::LaunchTokens launch = ownStart ? platform::LaunchTokens{} : platform::launchTokensFromEnvironment();
    // Taken before anything rings or writes, and held for the process's
    // life: a launch that cannot take it never becomes a second clock.
    platform::InstanceGate gate(ownApplicationId);
    auto outcome = gate.claimOrHandOff(request, launch);
    if (outcome != platform::InstanceGate::Outcome::primary)
        return reportLaunch(gate, outcome);

    if (!platform::processHasDisplay() && ownStart) {
        // An alarm is coming, so the timer's start waits for the session
        // instead of failing; a launch meanwhile becomes the clock.
        gate.release();
        const bool found = platform::waitForDisplay(displayPollInterval, [&gate, &outcome, request, &launch] {
            outcome = gate.claimOrHandOff(request, launch);
            gate.release();
            return outcome != platform::InstanceGate::Outcome::primary;
        });
        if (!found)
            return reportLaunch(gate, outcome);
        outcome = gate.claimOrHandOff(request, launch);
        if (outcome != platform::InstanceGate::Outcome::primary)
            return reportLaunch(gate, outcome);
    }
    if (!platform::processHasDisplay()) {
        std::fputs("Quellora needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return noDisplay;
    }

    // What the engine and the window will read from files loads while the
    // display opens, the engine is set up and the window is built.
    platform::StartupWarmUp warmUp;
    // No GL share context here: the video alarm's player asks for one when
    // it loads (VideoPlayerModule), so a run without a video alarm never maps
    // the GL driver.
    QApplication application(argc, argv);
    platform::LaunchActivation::takeStartupIdAsWaylandToken();
    const std::jthread fontsWarmUp = warmUp.loadFonts();
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quellora"));
    QApplication::setOrganizationName(QStringLiteral("Dovrel"));
    QApplication::setApplicationVersion(QString::fromStdString(build::shortVersion().value_or("dev")));
    QApplication::setDesktopFileName(QString::fromLatin1(ownApplicationId));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ui::DeferredIconStyle);

    AlarmClock alarmClock(gate.socketPath());
    return alarmClock.run();
}

} // namespace quellora::app
