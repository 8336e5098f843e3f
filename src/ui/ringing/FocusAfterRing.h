#pragma once

class QWidget;

namespace quellora::ui {

// Once the ring windows are gone the keyboard goes nowhere by itself where no
// window manager hands it on (Ctrl+Q and the other keys of the home window
// then wait for a click): the program's window left on screen takes it. A
// modal dialog goes first, then `preferred` (the window that had the keyboard
// before the ring) when it is still on screen, then any other ordinary
// window. Panels that never take the keyboard, menus, windows beside the
// window manager, widgets drawn inside a scene and minimized windows are
// passed over; with none left nothing happens.
void focusWindowLeftOnScreen(QWidget* preferred);

} // namespace quellora::ui
