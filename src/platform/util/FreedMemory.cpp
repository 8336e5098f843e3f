/*
 * Trims glibc's heap, asking for no slack at its top.
 */
#include "platform/util/FreedMemory.h"

#include <malloc.h>

namespace quellora::platform {

void releaseFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace quellora::platform
