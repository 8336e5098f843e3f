#include "app/selftest/SelfTestGroups.h"

namespace quellora::app::selftest {

void ruleChecks(const Check& /*check*/)
{
    // TODO: not built yet.
}

} // namespace quellora::app::selftest
