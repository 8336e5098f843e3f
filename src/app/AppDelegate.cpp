#include "app/AppDelegate.h"

#include "app/AfterFirstPaint.h"

#include "core/design/Formatting.h"
#include "core/shell/Router.h"
#include "core/shell/StatusItemRules.h"
#include "platform/shell/LaunchActivation.h"
#include "platform/shell/X11TaskbarPresence.h"
#include "platform/util/FreedMemory.h"
#include "ui/design/Button.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/KitAlert.h"
#include "ui/shell/MainMenu.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenWait.h"
#include "ui/shell/StatusGlyph.h"
#include "ui/shell/StatusItem.h"
#include "ui/shell/WindowNotice.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace quellora::app {

namespace {

// The icon of a wilted companion, drawn once on first use.
const std::optional<QIcon>& sadTaskbarIcon()
{
    static const std::optional<QIcon> icon = ui::applicationIcon(true);
    return icon;
}

} // namespace

AppDelegate::AppDelegate(Dependencies dependencies, QObject* parent) : QObject(parent), m_deps(std::move(dependencies))
{
    if (!m_deps.whenScreenAvailable)
        m_deps.whenScreenAvailable = ui::whenScreenAvailable;
    if (!m_deps.listInTaskbar) {
        m_deps.listInTaskbar = [x11 = std::shared_ptr(platform::X11TaskbarPresence::forApplication())](QWidget& window,
                                                                                                       bool listed) {
            if (x11)
                x11->setListed(static_cast<quint32>(window.winId()), listed);
        };
    }
}

AppDelegate::~AppDelegate()
{
    delete m_mainWindow.data();
}

void AppDelegate::launch()
{
    // A stop signal that came in before the event loop got to the launch: the
    // program is already ending, so nothing (no engine, no ring) comes up.
    if (m_terminating)
        return;
    // The main menu lives in the main window on this platform; it is built
    // with the window (openMainWindow below).
    m_deps.environment.startEngine();
    m_deps.environment.startIdleGuard();
    applyTaskbarPolicy();
    m_deps.environment.syncLaunchAgent();

    m_windows.onMainCloseRequested = [this, alive = m_lifetime.weak()] {
        if (!alive.expired())
            hideToMenuBar();
    };

    m_decayTimer = m_deps.timers.repeating(
        decayInterval,
        [this, alive = m_lifetime.weak()] {
            if (alive.expired())
                return;
            m_deps.environment.refreshDecayIfNeeded();
            refreshMoodIcons();
        },
        Millis(10'000));
    m_stateConnection = m_deps.environment.stateChanged.connect([this] {
        if (m_mainWindow)
            m_mainWindow->rootView()->setOnboardingShown(!m_deps.environment.onboardingComplete());
        // A saved alarm or a changed clock shows in the tray at once, not
        // on the next turn of the 30 s timer.
        refreshStatusTitle();
        if (m_statusItem)
            m_statusItem->rebuildMenu();
    });
    openMainWindow();
    // A window that waits for a screen paints nothing yet: the tray item
    // cannot wait for its frame.
    if (!m_mainWindow)
        startStatusItem();
}

void AppDelegate::startStatusItem()
{
    if (m_statusItem)
        return;
    createStatusItem();
    refreshStatusTitle();
    m_statusTimer = m_deps.timers.repeating(
        statusInterval,
        [this, alive = m_lifetime.weak()] {
            if (alive.expired())
                return;
            refreshStatusTitle();
            refreshMenuBarSymbolIfNeeded();
            m_deps.environment.checkForUpdates(ShellEnvironment::UpdateCheck::whenDue, [] {});
        },
        Millis(2000));
    refreshMoodIcons();
    if (m_deps.afterStatusItem)
        m_deps.afterStatusItem();
}

bool AppDelegate::requestTerminate()
{
    if (m_terminating)
        return true;
    switch (m_rules.shouldTerminate(m_deps.environment.isRingingActive(), m_deps.environment.isSnoozePending())) {
    case TerminateAnswer::refuse:
        return false;
    case TerminateAnswer::hideToMenuBar:
        hideToMenuBar();
        return false;
    case TerminateAnswer::terminateNow:
        m_deps.environment.stopAllLidProtection();
        endProgram();
        return true;
    }
    return false;
}

void AppDelegate::quitApp()
{
    m_rules.requestUserQuit();
    terminateOrSayWhyNot();
}

platform::HandOffAnswer AppDelegate::quitForLaunch()
{
    const bool ringing = m_deps.environment.isRingingActive();
    quitApp();
    if (m_terminating)
        return platform::HandOffAnswer::done;
    // Refused: only a ring or a waiting snooze stands in the way of this Quit.
    return ringing ? platform::HandOffAnswer::refusedWhileRinging : platform::HandOffAnswer::refusedWhileSnoozed;
}

void AppDelegate::terminateOrSayWhyNot()
{
    const bool ringing = m_deps.environment.isRingingActive();
    const bool snoozing = m_deps.environment.isSnoozePending();
    if (requestTerminate())
        return;
    // Refused: the user is told why, not left wondering whether the key
    // reached the program. A request that only hid the window has no reason.
    const std::string reason = refusedQuitReason(ringing, snoozing);
    if (!reason.empty() && m_mainWindow && m_mainWindow->isVisible())
        ui::WindowNotice::show(*m_mainWindow->rootView(), QString::fromStdString(reason));
}

void AppDelegate::handleReopen(const platform::LaunchTokens& launch)
{
    // Spent by the window brought forward, and by nothing later.
    m_reopenTokens = launch;
    const auto spent = qScopeGuard([this] { m_reopenTokens = {}; });
    const bool visible = m_mainWindow && m_mainWindow->isVisible() && !m_mainWindow->isMinimized();
    switch (m_rules.shouldReopen(m_deps.clock.now(), visible)) {
    case ReopenAnswer::ignore:
        return;
    case ReopenAnswer::openMainWindow:
        openMainWindow();
        return;
    case ReopenAnswer::nothing:
        // A second launch still brings the running window to the front.
        bringForward(m_mainWindow);
        return;
    }
}

void AppDelegate::didBecomeActive()
{
    m_deps.environment.refreshDecayIfNeeded();
    refreshMoodIcons();
}

void AppDelegate::terminateGracefully()
{
    if (m_terminating) {
        emit terminationApproved();
        return;
    }
    m_deps.environment.restoreRingVolume();
    m_deps.environment.stopAllLidProtection();
    endProgram();
}

void AppDelegate::endProgram()
{
    m_terminating = true;
    if (m_mainWindow)
        m_mainWindow->saveFrame();
    willTerminate();
    m_deps.environment.persistState();
    emit terminationApproved();
}

void AppDelegate::willTerminate()
{
    m_deps.environment.stopIdleGuard();
    m_deps.environment.stopAllLidProtection();
}

void AppDelegate::hideToMenuBar()
{
    m_rules.markHidden(m_deps.clock.now());
    if (!m_deps.environment.isSnoozePending())
        setMenuBarHiddenForSnooze(false, std::nullopt);
    // Hidden with no tray icon to come back from (no tray, or its icon kept
    // away by a snooze), the program would be out of reach but for a second
    // launch.
    if (!trayIconShown()) {
        minimizeToTaskbar();
        return;
    }
    m_windows.hide(QString::fromLatin1(ui::WindowManager::mainWindowId));
    // On a later turn, once the hidden screens have let go of their pictures.
    QTimer::singleShot(0, this, [] { platform::releaseFreedMemory(); });
}

bool AppDelegate::hasTray() const
{
    return !m_deps.trayHostPresent || m_deps.trayHostPresent();
}

bool AppDelegate::trayIconShown() const
{
    return hasTray() && !m_hiddenForSnooze;
}

bool AppDelegate::listedInTaskbar() const
{
    return m_deps.environment.showInTaskbar() || !hasTray();
}

void AppDelegate::minimizeToTaskbar()
{
    if (!m_mainWindow)
        return;
    m_deps.whenScreenAvailable(m_mainWindow, [window = m_mainWindow, this] {
        if (!window)
            return;
        m_deps.listInTaskbar(*window, true);
        window->showMinimized();
    });
}

void AppDelegate::trayHostChanged()
{
    if (!m_mainWindow)
        return;
    if (!hasTray() && m_rules.hiddenToMenuBar() && !m_mainWindow->isVisible()) {
        minimizeToTaskbar();
        return;
    }
    m_deps.listInTaskbar(*m_mainWindow, listedInTaskbar());
}

void AppDelegate::setMenuBarHiddenForSnooze(bool hidden, std::optional<Millis> restoreAfter)
{
    m_menuBarRestoreTimer.reset();
    // Kept for a tray item still to come: the engine brings back a snooze
    // kept from the last run at start, before the item is made.
    m_hiddenForSnooze = hidden;
    if (m_statusItem)
        m_statusItem->setVisible(!hidden);
    if (!hidden) {
        refreshStatusTitle();
        return;
    }
    // A window hidden to the icon now going away comes back minimized.
    if (m_mainWindow && m_rules.hiddenToMenuBar() && !m_mainWindow->isVisible())
        minimizeToTaskbar();
    if (!restoreAfter)
        return;
    m_menuBarRestoreTimer = m_deps.timers.once(*restoreAfter, [this, alive = m_lifetime.weak()] {
        if (!alive.expired())
            setMenuBarHiddenForSnooze(false, std::nullopt);
    });
}

void AppDelegate::openMainWindow()
{
    m_rules.markShown();
    if (!m_deps.environment.isSnoozePending())
        setMenuBarHiddenForSnooze(false, std::nullopt);
    // Without a screen no window can be made or shown: it comes with the
    // first screen, once however often it was asked for meanwhile.
    if (m_mainWindowWaitsForScreen)
        return;
    m_mainWindowWaitsForScreen = true;
    m_deps.whenScreenAvailable(this, [this] {
        m_mainWindowWaitsForScreen = false;
        showMainWindow();
    });
}

void AppDelegate::showMainWindow()
{
    applyTaskbarPolicy();
    if (m_mainWindow) {
        bringForward(m_mainWindow);
        return;
    }
    auto* root = new ui::RootView(m_deps.router, m_deps.screens);
    root->setOnboarding(m_deps.onboarding);
    auto* window = new ui::MainWindow(root, m_windows, m_deps.memory);
    if (m_deps.availableArea)
        window->setAvailableArea(m_deps.availableArea);
    window->setWindowIcon(QApplication::windowIcon());
    installMainMenu(*window);
    root->setOnboardingShown(!m_deps.environment.onboardingComplete());
    window->placeOnScreen();
    m_windows.registerWindow(QString::fromLatin1(ui::WindowManager::mainWindowId), window);
    m_mainWindow = window;
    m_deps.listInTaskbar(*window, listedInTaskbar());
    finishLaunchOncePainted(*window);
    bringForward(window);
}

void AppDelegate::finishLaunchOncePainted(QWidget& window)
{
    // The tray item registers on the session bus and draws its icon; the
    // day's update check sets up TLS, starts network threads and looks up
    // names. None of it is what a person waits for at start, so it follows
    // the first frame of the main window (or its hiding before one, or a
    // moment later if the window is never painted).
    if (std::exchange(m_launchFinishing, true))
        return;
    new AfterFirstPaint(window, [this, alive = m_lifetime.weak()] {
        if (alive.expired() || m_terminating)
            return;
        startStatusItem();
        m_deps.environment.startUpdates();
    });
}

void AppDelegate::bringForward(QWidget* window)
{
    if (!window)
        return;
    platform::LaunchActivation launch(std::exchange(m_reopenTokens, {}));
    const bool wasShown = window->isVisible();
    if (!wasShown && launch.hasTokens() && window->winId())
        launch.beforeShow(*window->windowHandle());
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    if (QWindow* handle = window->windowHandle())
        launch.activate(*handle, wasShown);
    else
        window->activateWindow();
}

void AppDelegate::applyTaskbarPolicy()
{
    // Desktops list every shown window in the taskbar unless it asks not to
    // be, and none of a hidden one. The request is made again each time the
    // window opens, since a window manager may forget it while the window is
    // hidden; an open window takes the change at once.
    if (!m_mainWindow)
        return;
    const bool listed = listedInTaskbar();
    m_deps.listInTaskbar(*m_mainWindow, listed);
    if (listed && m_mainWindow->isVisible()) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void AppDelegate::installMainMenu(ui::MainWindow& window)
{
    ui::MainMenuActions actions;
    actions.about = [this] { showAbout(); };
    actions.hide = [this] { hideToMenuBar(); };
    // Without a tray there is no tray Quit: this one takes its place, with
    // the same checks. With one it only hides, and while an alarm rings or a
    // snooze waits, when it may not even hide (the tray icon is away then),
    // it says why nothing happened, as the tray's Quit does.
    actions.quit = [this] {
        if (hasTray())
            terminateOrSayWhyNot();
        else
            quitApp();
    };
    actions.close = [&window] {
        QWidget* active = QApplication::activeWindow();
        (active ? active : &window)->close();
    };
    ui::installMainMenu(window, actions);
}

void AppDelegate::showAbout()
{
    // Raised from a menu: open() returns to the event loop at once, so timers
    // and a ringing alarm go on while the box is up.
    auto* about = new ui::AboutBox(QString::fromStdString(m_deps.environment.currentVersion()), m_mainWindow);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
    about->closeButton()->setFocus();
}

void AppDelegate::createStatusItem()
{
    m_statusItem = new ui::StatusItem(this);
    m_statusItem->setObjectName(QStringLiteral("statusItem"));
    m_statusItem->menuModel = [this] { return statusMenuEntries(); };
    m_statusItem->onAction = [this](StatusMenuAction action) { perform(action); };
    m_statusItem->setVisible(!m_hiddenForSnooze);
    m_statusItem->setImage(menuBarImage(), m_deps.environment.gardenWilted()
                                               ? QStringLiteral("Quellora, companion wilted")
                                               : QStringLiteral("Quellora"));
    m_statusItem->create();
}

MenuBarMood AppDelegate::menuBarMood() const
{
    return quellora::menuBarMood(m_deps.environment.gardenWilted(), m_deps.fractionalHour(m_deps.clock.now()));
}

QIcon AppDelegate::menuBarImage()
{
    const int stage = m_deps.environment.companionStage();
    const MenuBarMood mood = menuBarMood();
    m_menuBarShown = std::make_pair(stage, mood);
    return ui::trayIcon(stage, mood);
}

void AppDelegate::refreshStatusTitle()
{
    if (!m_statusItem)
        return;
    const auto next = m_deps.environment.nextAlarm(m_deps.clock.now());
    const auto title = statusTitle(m_deps.environment.showNextAlarmInMenuBar(),
                                   next ? std::optional<std::string>(next->time) : std::nullopt);
    m_statusItem->setTitle(QString::fromStdString(title));
}

void AppDelegate::refreshMoodIcons()
{
    // The icons come with the tray item, after the main window's first frame:
    // the window's icon is drawn in every size and sent to the display, which
    // would hold back that frame when the window is activated before it is
    // painted. A refresh asked for before then is the one the tray item brings.
    if (!m_statusItem)
        return;
    const bool wilted = m_deps.environment.gardenWilted();
    // The wilted icon is looked for only once the companion first wilts.
    const std::optional<QIcon> sad = wilted ? sadTaskbarIcon() : std::nullopt;
    if (m_taskbarIconSad != sad.has_value()) {
        m_taskbarIconSad = sad.has_value();
        const QIcon icon = sad ? *sad : ui::applicationIcon();
        QApplication::setWindowIcon(icon);
        if (m_mainWindow)
            m_mainWindow->setWindowIcon(icon);
    }
    if (m_statusItem)
        m_statusItem->setImage(menuBarImage(),
                               wilted ? QStringLiteral("Quellora, companion wilted") : QStringLiteral("Quellora"));
}

void AppDelegate::refreshMenuBarSymbolIfNeeded()
{
    if (!m_menuBarShown)
        return;
    if (*m_menuBarShown == std::make_pair(m_deps.environment.companionStage(), menuBarMood()))
        return;
    if (m_statusItem)
        m_statusItem->setImage(menuBarImage(), m_statusItem->imageDescription());
}

std::vector<StatusMenuEntry> AppDelegate::statusMenuEntries() const
{
    StatusMenuFacts facts;
    if (const auto offer = m_deps.environment.updateOffer())
        facts.update = StatusMenuFacts::Update{offer->shown, offer->installing};
    const auto now = m_deps.clock.now();
    if (const auto next = m_deps.environment.nextAlarm(now))
        facts.nextAlarm = StatusMenuFacts::NextAlarm{next->time, Formatting::countdown(next->when, now)};
    facts.idleGuardStatus = m_deps.environment.idleGuardStatus();
    facts.hasUpdateFeed = m_deps.environment.hasUpdateFeed();
    return buildStatusMenu(facts);
}

void AppDelegate::perform(StatusMenuAction action)
{
    switch (action) {
    case StatusMenuAction::none:
        return;
    case StatusMenuAction::downloadUpdate:
        m_deps.environment.installOfferedUpdate();
        return;
    case StatusMenuAction::openMainWindow:
        openMainWindow();
        return;
    case StatusMenuAction::addAlarm:
        addAlarmFromMenu();
        return;
    case StatusMenuAction::openCompanion:
        openCompanionFromMenu();
        return;
    case StatusMenuAction::checkForUpdates:
        checkForUpdatesFromMenu();
        return;
    case StatusMenuAction::quit:
        quitApp();
        return;
    }
}

void AppDelegate::addAlarmFromMenu()
{
    openMainWindow();
    if (m_deps.newAlarmRoute)
        m_deps.router.go(m_deps.newAlarmRoute());
}

void AppDelegate::openCompanionFromMenu()
{
    openMainWindow();
    m_deps.router.go(AppRoute::companion());
}

void AppDelegate::checkForUpdatesFromMenu()
{
    m_deps.environment.checkForUpdates(ShellEnvironment::UpdateCheck::forced, [this, alive = m_lifetime.weak()] {
        if (!alive.expired())
            showUpdateAlert();
    });
}

void AppDelegate::showUpdateAlert()
{
    auto& environment = m_deps.environment;
    const QString current = QString::fromStdString(environment.currentVersion());
    // Opened, not run: the answer comes back through the event loop, which
    // keeps the alarms and the tray alive meanwhile.
    auto* alert = new ui::KitAlert(QStringLiteral("Quellora"),
                                   m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr);
    alert->setObjectName(QStringLiteral("updateAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton* install = nullptr;
    if (const auto offer = environment.updateOffer()) {
        alert->setTitle(QStringLiteral("Quellora %1 is available").arg(QString::fromStdString(offer->shown)));
        alert->setMessage(QStringLiteral("You have %1. Quellora restarts on its own.").arg(current));
        install = alert->addButton(QStringLiteral("Install"), ui::KitAlert::Role::accept);
        install->setObjectName(QStringLiteral("updateInstall"));
        alert->addButton(QStringLiteral("Later"), ui::KitAlert::Role::cancel)
            ->setObjectName(QStringLiteral("updateLater"));
    } else if (environment.updateFeedAnswered()) {
        alert->setTitle(QStringLiteral("Quellora is up to date"));
        alert->setMessage(QStringLiteral("Version %1.").arg(current));
    } else {
        alert->setTitle(QStringLiteral("Couldn't check for updates"));
        alert->setMessage(QStringLiteral("Check your connection and try again."));
    }
    if (install) {
        connect(alert, &QDialog::finished, this, [this, alert, install] {
            // The offer is read again: it may have gone while the alert was up.
            if (alert->clickedButton() == install && m_deps.environment.updateOffer())
                m_deps.environment.installOfferedUpdate();
        });
    }
    alert->open();
    alert->raise();
    alert->activateWindow();
}

ui::MainWindow* AppDelegate::mainWindow() const
{
    return m_mainWindow.data();
}

void endEventLoopOnApproval(AppDelegate& delegate)
{
    QObject::connect(
        &delegate, &AppDelegate::terminationApproved, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace quellora::app
