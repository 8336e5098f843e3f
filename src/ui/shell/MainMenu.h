#pragma once

#include <functional>

class QMainWindow;
class QMenuBar;

namespace quellora::ui {

// What the main menu's commands do; the application delegate fills these.
struct MainMenuActions {
    std::function<void()> about;
    std::function<void()> hide;  // hide the program to the tray
    std::function<void()> quit;  // a terminate request (the quit rule decides)
    std::function<void()> close; // close the active window
};

// The program's main menu: "Quellora" (About, Hide, Quit), "Edit" (Undo, Redo,
// Cut, Copy, Paste, Select All, sent to the focused field) and "Window"
// (Minimize, Zoom, Close), with Ctrl shortcuts. Where the desktop shows a
// global menu it goes there; otherwise it sits at the top of the window.
QMenuBar* installMainMenu(QMainWindow& window, const MainMenuActions& actions);

} // namespace quellora::ui
