#pragma once

namespace quellora::ui {

// On a scrolled page the mouse wheel scrolls the page over the platform's
// value controls: a slider, a spin box or a menu takes the wheel only once the
// user has put it in focus (a click or Tab). Without this a page scrolled
// over a slider stops there and the wheel quietly changes a saved value. The
// time wheels are not held back: they are turned with the wheel, and show the
// turn under the pointer.
//
// One filter on the whole application does it; installing it again does
// nothing. Every scrolled page installs it as it is built.
void guardValueControlsFromTheWheel();

} // namespace quellora::ui
