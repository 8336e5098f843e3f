/*
 * Maps identifiers to guarded pointers, so a window destroyed without windowClosed looks up as
 * null though its entry stays.
 */
#include "ui/shell/WindowManager.h"

namespace quellora::ui {

void WindowManager::registerWindow(const QString& id, QWidget* window)
{
    m_windows[id] = window;
}

QWidget* WindowManager::window(const QString& id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void WindowManager::hide(const QString& id)
{
    if (QWidget* found = window(id))
        found->hide();
}

bool WindowManager::shouldClose(QWidget* closing)
{
    // Without the null check, a null argument would match an unregistered or destroyed main
    // window.
    if (closing && closing == window(QString::fromLatin1(mainWindowId)) && onMainCloseRequested) {
        onMainCloseRequested();
        return false;
    }
    return true;
}

void WindowManager::windowClosed(QWidget* closed)
{
    if (!closed)
        return;
    // Scans by value, as one window may be registered under several identifiers; erase already
    // yields the next iterator.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it->second == closed)
            it = m_windows.erase(it);
        else
            ++it;
    }
}

} // namespace quellora::ui
