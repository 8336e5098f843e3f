#include "app/selftest/SelfTestGroups.h"

namespace quellora::app::selftest {

void systemAndRingChecks(const Check& /*check*/)
{
    // TODO: not built yet.
}

} // namespace quellora::app::selftest
