#pragma once

namespace quellora::platform {

// The web engine draws its pages with GL contexts shared with the windows'.
// Asking Qt for that before the application exists makes a share context,
// and maps the GL driver, in every run; the program asks here instead, on
// the main thread before the web engine's module is loaded, the same way the
// web engine itself does when it starts before the application. Safe to call
// again; false when no GL context can be made, and the web engine then draws
// without the GPU.
bool shareGlContexts();

} // namespace quellora::platform
