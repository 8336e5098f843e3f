/*
 * Runs the aim check group in process and compares what it reports with a fixed list. A
 * CapturedCheckLines object supplies the callback that aimChecks() calls for each check, and is
 * then asked for all descriptions and for the failed ones.
 */
#include "CapturedCheckLines.h"
#include "app/selftest/SelfTestGroups.h"

#include <gtest/gtest.h>

namespace quellora::app::selftest {
namespace {

// Comparing the whole vector pins the wording, the number and the order of the lines at once, so
// adding, renaming or moving a check means editing this list too.
TEST(AimChecksTest, TwelveLinesInOrderAllPassing)
{
    checklines::CapturedCheckLines captured;
    aimChecks(captured.check());
    EXPECT_EQ(captured.descriptions(),
              (std::vector<std::string>{
                  "each harder aim level has more targets, smaller ones, and less time for each",
                  "the easy levels show one target at a time, the harder ones several, and a miss costs more as it "
                  "gets harder",
                  "a click on the target counts, a click just beside it does not",
                  "targets always appear whole inside the field",
                  "two targets never overlap",
                  "as many targets show as the level says, and the last ones come alone",
                  "the aim mission ends on its last target, once, and nothing counts after",
                  "a miss costs nothing on the gentlest level, one target on Easy, two on Brutal, and never more than "
                  "was won",
                  "a target left alone moves elsewhere and that costs nothing",
                  "the same seed gives the same round",
                  "can be picked for an alarm",
                  "in the aim mission the note rises with how far along the round is",
              }));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(captured.failed().empty()) << captured.failed().front();
}

} // namespace
} // namespace quellora::app::selftest
