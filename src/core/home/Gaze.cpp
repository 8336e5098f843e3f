/*
 * Turns a pointer offset into an eye deflection shorter than 1 and eases the eyes towards it.
 */
#include "core/home/Gaze.h"

#include <cmath>

namespace quellora::home {

GazeVector gazeTarget(GazeVector offset)
{
    const double distance = std::hypot(offset.x, offset.y);
    // Also keeps a zero distance out of the division below.
    if (distance <= 1.0)
        return {};
    const double reach = distance / (240.0 + distance);
    return {offset.x / distance * reach, offset.y / distance * reach};
}

GazeVector gazeStep(GazeVector current, GazeVector target)
{
    return {current.x + (target.x - current.x) * 0.16, current.y + (target.y - current.y) * 0.16};
}

} // namespace quellora::home
