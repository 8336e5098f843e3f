#include "ui/ringing/FocusAfterRing.h"

#include <QApplication>
#include <QWidget>

namespace quellora::ui {

namespace {

bool takesTheKeyboard(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible() || window->isMinimized())
        return false;
    const auto kind = window->windowType();
    return (kind == Qt::Window || kind == Qt::Dialog) && !window->testAttribute(Qt::WA_ShowWithoutActivating)
           && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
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
