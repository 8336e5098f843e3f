#pragma once

class QWidget;

namespace quellora::ui {

// On a scrolled page the mouse wheel scrolls the page, whatever passes under
// the pointer: a slider, a spin box, a menu or a time wheel takes the wheel
// only once the user has put it in focus (a click or Tab). Without this a
// page scrolled over a slider stops there and the wheel quietly changes a
// saved value.
//
// One filter on the whole application does it; installing it again does
// nothing. Every scrolled page installs it as it is built.
void guardValueControlsFromTheWheel();

// Marks a control of our own that answers the wheel (a time wheel) as one
// the guard holds back; the platform's sliders, spin boxes and menus need no
// mark.
void markWheelNeedsFocus(QWidget* control);

} // namespace quellora::ui
