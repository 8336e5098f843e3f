#pragma once

#include <functional>

class QObject;

namespace quellora::ui {

// Qt ends the process when a window is made while the screen list is empty
// (a session whose only output is unplugged, a display server between
// outputs). Runs `action` at once when there is a screen, else once the first
// one comes; nothing runs when `context` goes first.
void whenScreenAvailable(QObject* context, std::function<void()> action);

} // namespace quellora::ui
