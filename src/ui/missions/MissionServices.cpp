/*
 * Resolves the optional seed and growth callbacks, falling back to system randomness and 0 points.
 */
#include "ui/missions/MissionServices.h"

#include "core/model/Garden.h"

#include <random>

namespace quellora::ui {

std::uint64_t missionSeed(const MissionServices& services)
{
    if (services.seed)
        return services.seed();
    // random_device reads the kernel's secure source on Linux.
    std::random_device source;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(source()) << 32) | static_cast<std::uint64_t>(source());
}

int companionStage(const std::function<std::int64_t()>& growthPoints)
{
    return Garden::stageFor(growthPoints ? growthPoints() : 0);
}

} // namespace quellora::ui
