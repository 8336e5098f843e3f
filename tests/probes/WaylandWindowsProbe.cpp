// The program's own tray icon and ring window on the Wayland display named
// by WAYLAND_DISPLAY, for a test's compositor to watch. Runs until killed.
//
//   wayland_windows_probe tray-click   a left click on the tray icon; opening
//                                      the main window shows one titled
//                                      "Quellora main window"
//   wayland_windows_probe ring-cover   one ring window over the display, in
//                                      which a small square changes every
//                                      100 ms, as the companion does
//   wayland_windows_probe ring-inhibit as ring-cover, and the window holds
//                                      the compositor's idle inhibitor once
//                                      it is shown
//   wayland_windows_probe ring-kept-shown
//                                      an immersive ring through the ring
//                                      windows' controller, each screen one
//                                      like ring-cover's
//   wayland_windows_probe check-panel   the wake-up check's panel, its
//                                      check running
//   wayland_windows_probe launch-activation
//                                      a window titled "Quellora main
//                                      window" brought forward, once shown,
//                                      for a later launch whose token is
//                                      "token-of-the-second-launch"
//   wayland_windows_probe launch-startup-id
//                                      the same for a later launch that has
//                                      only the startup id
//                                      "startup-id-of-the-second-launch"
//   wayland_windows_probe first-window the program's first window, shown and
//                                      activated as at its start, with the
//                                      launch's DESKTOP_STARTUP_ID
#include "core/engine/RingingSession.h"
#include "core/ports/OtherWindowList.h"
#include "platform/power/WaylandIdleInhibitor.h"
#include "platform/shell/LaunchActivation.h"
#include "platform/time/QtTime.h"
#include "support/Alarms.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/ringing/RingingWindowController.h"
#include "ui/ringing/ScreenImmersion.h"
#include "ui/shell/StatusItem.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class CoverContent final : public QWidget {
public:
    CoverContent()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this] {
            ++m_frame;
            update(square());
        });
        tick->start(100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 30, 60));
        painter.fillRect(square(), m_frame % 2 ? Qt::yellow : Qt::red);
    }

private:
    static QRect square() { return QRect(20, 20, 40, 40); }
    int m_frame = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const auto mode = [&](const char* name) { return std::strcmp(argv[1], name) == 0; };
    if (argc != 2
        || !(mode("tray-click") || mode("ring-cover") || mode("ring-inhibit") || mode("ring-kept-shown")
             || mode("check-panel") || mode("launch-activation") || mode("launch-startup-id")
             || mode("first-window"))) {
        std::fputs("usage: wayland_windows_probe tray-click|ring-cover|ring-inhibit|ring-kept-shown|check-panel|"
                   "launch-activation|launch-startup-id|first-window\n",
                   stderr);
        return 2;
    }
    using namespace quellora;
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication application(argc, argv);
    platform::LaunchActivation::takeStartupIdAsWaylandToken();
    if (std::strcmp(argv[1], "tray-click") == 0) {
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Quellora main window"));
        ui::StatusItem item;
        item.menuModel = [] {
            return std::vector<StatusMenuEntry>{{.title = "Quit Quellora", .action = StatusMenuAction::quit}};
        };
        item.onAction = [&](StatusMenuAction action) {
            if (action == StatusMenuAction::openMainWindow)
                mainWindow.show();
        };
        item.create();
        QTimer::singleShot(0, &item,
                           [&] { emit item.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Trigger); });
        return application.exec();
    }
    if (mode("launch-activation") || mode("launch-startup-id") || mode("first-window")) {
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Quellora main window"));
        mainWindow.show();
        platform::LaunchTokens tokens;
        if (mode("launch-activation"))
            tokens.activationToken = "token-of-the-second-launch";
        if (mode("launch-startup-id"))
            tokens.startupId = "startup-id-of-the-second-launch";
        const bool laterLaunch = !mode("first-window");
        auto* shown = new QTimer(&mainWindow);
        QObject::connect(shown, &QTimer::timeout, &mainWindow, [&mainWindow, shown, tokens, laterLaunch] {
            if (!mainWindow.windowHandle() || !mainWindow.windowHandle()->isExposed())
                return;
            shown->stop();
            platform::LaunchActivation launch(tokens);
            launch.activate(*mainWindow.windowHandle(), laterLaunch);
        });
        shown->start(50);
        return application.exec();
    }
    if (mode("check-panel")) {
        testing::FakeEffectSounds sounds;
        platform::SystemClock clock;
        platform::QtTimerService timers;
        NoOtherWindowList others;
        QTemporaryDir folder;
        ui::HardcorePositionMemory memory(folder.filePath(QStringLiteral("UserDefaults.ini")));
        ui::HardcoreCheckPanel panel(
            {.sounds = sounds, .clock = clock, .timers = timers, .otherWindows = others, .memory = memory});
        panel.show(std::make_shared<RingingSession>(testing::alarmAt(6, 30), 1, RingingSession::Phase::hardcoreCheck,
                                                    std::vector<MissionType>{MissionType::tap}, false,
                                                    RingingSession::Trigger::scheduled, sounds,
                                                    std::make_shared<testing::FakeRingingActions>()));
        return application.exec();
    }
    if (mode("ring-kept-shown")) {
        testing::FakeEffectSounds sounds;
        ui::NoScreenImmersion immersion;
        ui::RingingWindowController controller(
            [](std::shared_ptr<const RingingSession>, const RingScreenLook&, bool) { return new CoverContent; },
            immersion);
        controller.show(std::make_shared<RingingSession>(testing::alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                         std::vector<MissionType>{}, false,
                                                         RingingSession::Trigger::scheduled, sounds,
                                                         std::make_shared<testing::FakeRingingActions>()),
                        RingScreenLook{.mode = RingScreenLook::Mode::immersive});
        return application.exec();
    }
    ui::RingingWindow window(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("ring cover"));
    window.setContent(new CoverContent);
    QScreen* screen = QGuiApplication::primaryScreen();
    window.setScreen(screen);
    window.setGeometry(screen->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
    std::unique_ptr<platform::WaylandIdleInhibitor> inhibitor;
    if (mode("ring-inhibit")) {
        inhibitor = platform::WaylandIdleInhibitor::forApplication();
        if (!inhibitor) {
            std::fputs("wayland_windows_probe: Qt's Wayland connection was not found\n", stderr);
            return 1;
        }
        auto* shown = new QTimer(&window);
        QObject::connect(shown, &QTimer::timeout, &window, [&window, &inhibitor, shown] {
            if (!window.windowHandle() || !window.windowHandle()->isExposed())
                return;
            shown->stop();
            inhibitor->holdOn({window.windowHandle()});
        });
        shown->start(50);
    }
    return application.exec();
}
