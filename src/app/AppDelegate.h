#pragma once

#include "app/ShellEnvironment.h"
#include "core/companion/MenuBarMood.h"
#include "core/ports/TimerService.h"
#include "core/shell/QuitAndReopen.h"
#include "core/shell/StatusMenuModel.h"
#include "platform/shell/HandOffRequest.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/WindowManager.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace quellora {
class Router;
}

namespace quellora::ui {
class StatusItem;
} // namespace quellora::ui

namespace quellora::app {

// The owner of everything the program shows outside its screens: the tray
// item and its menu, the main menu, the main window, the periodic refresh
// timers, and the quit and reopen rules. The program lives in the tray:
// closing the window or Ctrl+Q only hides it, and only the tray menu's Quit
// ends it, never while an alarm rings or a snooze is pending. Without a tray
// it lives in the taskbar: hiding minimizes, and Ctrl+Q is that Quit.
class AppDelegate final : public QObject, public ShellCallbacks {
    Q_OBJECT
public:
    struct Dependencies {
        ShellEnvironment& environment;
        const Clock& clock;
        TimerService& timers;
        Router& router;
        QSettings& memory; // interface memories (the window frame)
        ui::RootView::ScreenFactory screens;
        ui::RootView::OverlayFactory onboarding;
        std::function<AppRoute()> newAlarmRoute; // the editor on a new, unsaved alarm
        std::function<double(TimePoint)> fractionalHour;
        // Gives `window` an entry in the desktop's taskbar or takes it away;
        // empty: the X11 window state where the program draws through X11.
        std::function<void(QWidget& window, bool listed)> listInTaskbar;
        // Whether a tray shows our icon now; empty: always. Without one the
        // program stays reachable: hiding minimizes to the taskbar and the
        // window's own Quit ends the program.
        std::function<bool()> trayHostPresent;
        // Runs an action once there is a screen to show windows on (at once
        // when there is); empty: the application's screens.
        std::function<void(QObject* context, std::function<void()> action)> whenScreenAvailable;
        // Runs once the tray item is up, after the main window's first frame.
        std::function<void()> afterStatusItem;
        // The room the main window has on a screen; empty: the screens' own.
        ui::MainWindow::AvailableArea availableArea;
    };

    static constexpr Millis statusInterval{30'000};
    static constexpr Millis decayInterval{900'000};

    explicit AppDelegate(Dependencies dependencies, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence: engine, guards, timers and the main window; the
    // tray item, its timer and the update check follow the window's first
    // frame.
    void launch();

    // Requests from outside the program.
    // A terminate request (Ctrl+Q, the desktop): the quit rule answers.
    // Returns true when the program is to end now.
    bool requestTerminate();
    // The tray menu's Quit.
    void quitApp();
    // A later launch's "--quit": the tray menu's Quit, for a desktop whose
    // tray shows no menu (sway's bar). Answers whether the program ends, or
    // why not.
    platform::HandOffAnswer quitForLaunch();
    // The user asked for the program again (a second launch, the taskbar).
    // `launch`: the tokens a later launch handed over, for the desktop to let
    // the window come forward.
    void handleReopen(const platform::LaunchTokens& launch = {});
    // The program became active or the system woke: decay and mood icons.
    void didBecomeActive() override;
    // A termination that cannot be refused (SIGTERM, logout): leave things in
    // order and end. Asked again while ending, the end is approved again.
    void terminateGracefully();
    // The last words before the process ends.
    void willTerminate();

    // Operations for the rest of the program.
    void hideToMenuBar() override;
    void setMenuBarHiddenForSnooze(bool hidden, std::optional<Millis> restoreAfter) override;
    void openMainWindow();
    void refreshStatusTitle() override;
    void refreshMoodIcons() override;
    void refreshMenuBarSymbolIfNeeded();
    // A tray host came or went: a window hidden to a tray that is gone comes
    // back minimized.
    void trayHostChanged();
    // Applies the taskbar setting (the settings screen calls this).
    void applyTaskbarPolicy();
    void applyTaskbarPresence() override { applyTaskbarPolicy(); }

    // The tray menu's entries as they are now.
    std::vector<StatusMenuEntry> statusMenuEntries() const;
    void perform(StatusMenuAction action);

    MenuBarMood menuBarMood() const;

    // Inspection.
    ui::MainWindow* mainWindow() const;
    ui::StatusItem* statusItem() const { return m_statusItem; }
    ui::WindowManager& windows() { return m_windows; }
    const QuitAndReopen& rules() const { return m_rules; }
    bool terminating() const { return m_terminating; }

signals:
    // Emitted once the program is to end; the event loop's owner quits.
    void terminationApproved();

private:
    void installMainMenu(ui::MainWindow& window);
    // Runs the quit rule; a refusal is shown in the window with its reason.
    void terminateOrSayWhyNot();
    bool hasTray() const;
    // A tray shows our icon: there is one, and no snooze keeps the icon away.
    bool trayIconShown() const;
    bool listedInTaskbar() const;
    void minimizeToTaskbar();
    void showMainWindow();
    void finishLaunchOncePainted(QWidget& window);
    void startStatusItem();
    void createStatusItem();
    void addAlarmFromMenu();
    void openCompanionFromMenu();
    void checkForUpdatesFromMenu();
    void showUpdateAlert();
    void showAbout();
    void bringForward(QWidget* window);
    QIcon menuBarImage();
    void endProgram();

    Dependencies m_deps;
    Lifetime m_lifetime;
    QuitAndReopen m_rules;
    ui::WindowManager m_windows;
    QPointer<ui::MainWindow> m_mainWindow;
    ui::StatusItem* m_statusItem = nullptr;
    std::optional<std::pair<int, MenuBarMood>> m_menuBarShown;
    Timer m_statusTimer;
    Timer m_decayTimer;
    Timer m_menuBarRestoreTimer;
    Connection m_stateConnection;
    bool m_hiddenForSnooze = false; // the tray item stays away while a snooze waits
    bool m_terminating = false;
    bool m_mainWindowWaitsForScreen = false;
    bool m_launchFinishing = false;
    platform::LaunchTokens m_reopenTokens; // of the launch being answered
    std::optional<bool> m_taskbarIconSad; // which icon the taskbar shows; absent: not set yet
};

// Ends the event loop once `delegate` approved the end. Unlike a quit, which
// first asks every window to close and gives up when one stays on screen (the
// main window only hides, so a second window — the X11 tray's own, an alert,
// a minimized main window without a tray — used to keep the program running
// after SIGTERM), this end cannot be refused.
void endEventLoopOnApproval(AppDelegate& delegate);

} // namespace quellora::app
