/*
 * Picks a mood from garden state and hour.
 */
#include "core/shell/StatusItemRules.h"

namespace quellora {

MenuBarMood menuBarMood(bool gardenWilted, double fractionalHour)
{
    if (gardenWilted)
        return MenuBarMood::wilted;
    // The span crosses midnight, so either half suffices: 23.0 or 4.5.
    if (fractionalHour >= 21.5 || fractionalHour < 5.0)
        return MenuBarMood::asleep;
    return MenuBarMood::awake;
}

} // namespace quellora
