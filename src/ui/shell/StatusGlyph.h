#pragma once

#include <QIcon>

namespace quellora::ui {

// The program's window and taskbar icon: the companion on the window's dark
// plate; `wilted` shows it neglected, for the taskbar while the garden wilts.
QIcon applicationIcon(bool wilted = false);

} // namespace quellora::ui
