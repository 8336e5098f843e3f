#include "app/selftest/SelfTestGroups.h"

namespace quellora::app::selftest {

void aimChecks(const Check& /*check*/)
{
    // TODO: not built yet.
}

} // namespace quellora::app::selftest
