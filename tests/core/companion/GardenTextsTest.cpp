/*
 * Checks that the garden's counted phrases use the singular for exactly one and the plural
 * otherwise, with a phrase of its own for a streak of zero.
 */
#include "core/companion/GardenTexts.h"
#include "core/util/CountedText.h"

#include <gtest/gtest.h>

namespace quellora::companion {
namespace {

TEST(GardenTexts, CountsAgreeInNumberAndNoRunSaysSo)
{
    struct Case {
        std::int64_t count;
        const char* mornings;
        const char* sunrises;
    };
    const Case cases[] = {
        {0, "No streak yet", "0 sunrises left"},
        {1, "1 morning in a row", "1 sunrise left"},
        {2, "2 mornings in a row", "2 sunrises left"},
        {21, "21 mornings in a row", "21 sunrises left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morningsInARow(c.count), c.mornings);
        EXPECT_EQ(sunrisesLeft(c.count), c.sunrises);
    }
    // The sign counts: -1 is not 1, so it takes the plural.
    EXPECT_EQ(counted(-1, "day", "days"), "-1 days");
}

} // namespace
} // namespace quellora::companion
