#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

namespace quellora::ui {

// The registry of the program's ordinary windows by identifier; only the main
// window ("main") is registered. Its close button is turned into hiding the
// program to the tray when `onMainCloseRequested` is set.
class WindowManager {
public:
    static constexpr const char* mainWindowId = "main";

    void registerWindow(const QString& id, QWidget* window);
    QWidget* window(const QString& id) const;

    // Takes the window off the screen; unknown identifiers do nothing.
    void hide(const QString& id);

    // Whether `window` may really close. For the main window with a handler,
    // the handler runs instead and the answer is no.
    bool shouldClose(QWidget* window);
    // A window that did close is forgotten.
    void windowClosed(QWidget* window);

    std::function<void()> onMainCloseRequested;

private:
    std::map<QString, QPointer<QWidget>> m_windows;
};

} // namespace quellora::ui
