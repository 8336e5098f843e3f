#pragma once

namespace quellora::platform {

// Gives the pages of freed heap memory back to the system. The C library
// keeps them for later allocations, in every thread's arena too, and a
// program that drew full-window pictures on worker threads keeps megabytes
// that it will not need again until its window is shown.
void releaseFreedMemory();

} // namespace quellora::platform
