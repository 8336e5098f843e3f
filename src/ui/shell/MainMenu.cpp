/*
 * Builds the menu bar of a main window and hands it to that window. The entries get their work
 * from three sources: callbacks from the given actions, slots called by name on the focused
 * widget, and lambdas that act on the active main window. The callbacks are copied into the
 * entries, so the actions structure need not outlive the call, while the window is held by
 * reference.
 */
#include "ui/shell/MainMenu.h"

#include "ui/design/Dov.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quellora::ui {

namespace {

// An empty action leaves an entry that does nothing when chosen: calling an empty std::function
// would throw, hence the check inside the handler. Both the entry and its connection belong to the
// menu and end with it.
QAction* addEntry(QMenu* menu, const QString& objectName, const QString& title, const QKeySequence& keys,
                  std::function<void()> action)
{
    QAction* entry = menu->addAction(title);
    entry->setObjectName(objectName);
    if (!keys.isEmpty())
        entry->setShortcut(keys);
    entry->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(entry, &QAction::triggered, menu, [action = std::move(action)] {
        if (action)
            action();
    });
    return entry;
}

// The edit commands go to whatever field has the keyboard focus, through the
// slot of that name that Qt's text widgets offer.
std::function<void()> toFocus(const char* slot)
{
    // Only the pointer is captured, so the name must live as long as the menu, as a string literal
    // does. The focus is looked up when the entry is chosen; on a widget without such a slot the
    // call fails and changes nothing.
    return [slot] {
        if (QWidget* focus = QApplication::focusWidget())
            QMetaObject::invokeMethod(focus, slot);
    };
}

// With a dialog in front, or no active window at all, the cast gives null and the command goes to
// the window the menu was installed on.
QMainWindow* activeMainWindow(QMainWindow& fallback)
{
    if (auto* active = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        return active;
    return &fallback;
}

} // namespace

QMenuBar* installMainMenu(QMainWindow& window, const MainMenuActions& actions)
{
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("mainMenu"));
    bar->setNativeMenuBar(true);

    QMenu* app = bar->addMenu(QStringLiteral("Quellora"));
    addEntry(app, QStringLiteral("menuAbout"), QStringLiteral("About Quellora"), {}, actions.about);
    app->addSeparator();
    addEntry(app, QStringLiteral("menuHide"), QStringLiteral("Hide Quellora"), QKeySequence(Qt::CTRL | Qt::Key_H),
             actions.hide);
    app->addSeparator();
    // By default Qt guesses a role from an entry's text and on macOS may move it to the
    // application menu; NoRole keeps Quit in the place it is added.
    addEntry(app, QStringLiteral("menuQuit"), QStringLiteral("Quit Quellora"), QKeySequence(Qt::CTRL | Qt::Key_Q),
             actions.quit)
        ->setMenuRole(QAction::NoRole);

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    addEntry(edit, QStringLiteral("menuUndo"), QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
             toFocus("undo"));
    addEntry(edit, QStringLiteral("menuRedo"), QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
             toFocus("redo"));
    edit->addSeparator();
    addEntry(edit, QStringLiteral("menuCut"), QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), toFocus("cut"));
    addEntry(edit, QStringLiteral("menuCopy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
             toFocus("copy"));
    addEntry(edit, QStringLiteral("menuPaste"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
             toFocus("paste"));
    addEntry(edit, QStringLiteral("menuSelectAll"), QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
             toFocus("selectAll"));

    QMenu* windows = bar->addMenu(QStringLiteral("Window"));
    addEntry(windows, QStringLiteral("menuMinimize"), QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M),
             [&window] { activeMainWindow(window)->showMinimized(); });
    addEntry(windows, QStringLiteral("menuZoom"), QStringLiteral("Zoom"), {}, [&window] {
        QMainWindow* target = activeMainWindow(window);
        if (target->isMaximized())
            target->showNormal();
        else
            target->showMaximized();
    });
    windows->addSeparator();
    addEntry(windows, QStringLiteral("menuClose"), QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
             actions.close);

    // This starts from the window's palette as it is now, so the window needs its own colours
    // before this call.
    QPalette palette = window.palette();
    palette.setColor(QPalette::ButtonText, DOV::C::fg2);
    palette.setColor(QPalette::WindowText, DOV::C::fg2);
    bar->setPalette(palette);
    // The window owns the bar from here on and discards one it had before.
    // MainWindow::placeOnScreen adds the height of a bar shown inside the window, so the menu has
    // to be installed before that runs.
    window.setMenuBar(bar);
    return bar;
}

} // namespace quellora::ui
