/*
 * Turns the build's three lid guard definitions into constants that other code links to; a build
 * lacking one of them stops at the #error.
 */
#include "platform/guards/LidGuardPaths.h"

#if !defined(QUELLORA_LIDGUARD_BASE) || !defined(QUELLORA_LIDGUARD_PROGRAM_DIR_FROM_BIN)                               \
    || !defined(QUELLORA_LIDGUARD_UNIT_DIR)
#error "the lid guard's places come from cmake/LidGuardPaths.cmake"
#endif

namespace quellora::platform::lidguard {

const char* const lidGuardBaseFolder = QUELLORA_LIDGUARD_BASE;
const char* const programFolderFromBin = QUELLORA_LIDGUARD_PROGRAM_DIR_FROM_BIN;
const char* const systemUnitFolder = QUELLORA_LIDGUARD_UNIT_DIR;

} // namespace quellora::platform::lidguard
