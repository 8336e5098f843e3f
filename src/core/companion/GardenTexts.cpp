/*
 * Builds the companion page's count sentences, handing counted both forms of the noun.
 */
#include "core/companion/GardenTexts.h"

#include "core/util/CountedText.h"

namespace quellora::companion {

std::string morningsInARow(std::int64_t streak)
{
    // A negative streak reads the same as none.
    if (streak <= 0)
        return "No streak yet";
    return counted(streak, "morning", "mornings") + " in a row";
}

std::string sunrisesLeft(std::int64_t sunrises)
{
    return counted(sunrises, "sunrise", "sunrises") + " left";
}

} // namespace quellora::companion
