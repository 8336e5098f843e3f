/*
 * Fades the star layer as glow rises: 0.25 leaves 0.45.
 */
#include "core/design/StarField.h"

#include <algorithm>

namespace quellora::design {

double starLayerOpacity(double glow)
{
    return std::max(0.0, 1.0 - 2.2 * glow);
}

} // namespace quellora::design
