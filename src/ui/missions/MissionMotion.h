#pragma once

#include "core/design/Spring.h"
#include "ui/design/Easing.h"

namespace quellora::ui {

// Where a spring released from 0 towards 1 stands `seconds` later.
inline double springFromZero(double seconds, design::SpringParameters spring)
{
    if (seconds <= 0)
        return 0;
    return design::springStep(design::SpringState{0, 0}, 1.0, seconds, spring).value;
}

} // namespace quellora::ui
