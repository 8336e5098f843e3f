#include "core/shell/StatusItemRules.h"

#include "core/model/Garden.h"

namespace quellora {

bool gardenWilted(const Garden& garden)
{
    return garden.currentStreak == 0 && garden.totalWakeUps > 0;
}

MenuBarMood menuBarMood(bool gardenWilted, double fractionalHour)
{
    if (gardenWilted)
        return MenuBarMood::wilted;
    if (fractionalHour >= 21.5 || fractionalHour < 5.0)
        return MenuBarMood::asleep;
    return MenuBarMood::awake;
}

} // namespace quellora
