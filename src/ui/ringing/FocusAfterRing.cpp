#include "ui/ringing/FocusAfterRing.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QWidget>

namespace quellora::ui {

namespace {

bool takesTheKeyboard(const QWidget* window)
{
    // A widget drawn inside another one's scene (a mission scaled on the ring
    // screen) is a window of Qt's only: the display never shows it.
    if (!window || !window->isWindow() || !window->isVisible() || window->isMinimized()
        || window->graphicsProxyWidget())
        return false;
    const auto kind = window->windowType();
    const auto flags = window->windowFlags();
    // A window beside the window manager's (the X11 tray's icon) is no
    // window to type into.
    return (kind == Qt::Window || kind == Qt::Dialog) && !window->testAttribute(Qt::WA_ShowWithoutActivating)
           && !flags.testFlag(Qt::WindowDoesNotAcceptFocus) && !flags.testFlag(Qt::BypassWindowManagerHint);
}

QWidget* windowLeftOnScreen(QWidget* preferred)
{
    if (QWidget* modal = QApplication::activeModalWidget(); takesTheKeyboard(modal))
        return modal;
    if (takesTheKeyboard(preferred))
        return preferred;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (takesTheKeyboard(window))
            return window;
    return nullptr;
}

} // namespace

void focusWindowLeftOnScreen(QWidget* preferred)
{
    QWidget* window = windowLeftOnScreen(preferred);
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace quellora::ui
