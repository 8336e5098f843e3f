// The ring screen's sunrise easing: shown a visible step at a time, at rest
// exactly on its target.
#include "ui/ringing/SunriseEasing.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quellora::ui {
namespace {

struct Shown {
    double value;
    bool atRest;
};

TEST(SunriseEasing, ShowsEachVisibleStepOnceAndComesToRestOnTheTarget)
{
    constexpr double step = 1.0 / 512;
    std::vector<Shown> shown;
    SunriseEasing easing(0.2, step, [&](double value, bool atRest) { shown.push_back({value, atRest}); });

    easing.easeTo(0.6);
    EXPECT_TRUE(easing.isEasing());
    EXPECT_EQ(easing.heading(), 0.6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && shown.back().atRest; }, 5000));
    EXPECT_FALSE(easing.isEasing());
    EXPECT_EQ(shown.back().value, 0.6);
    // Rising all the way, never by less than a visible step but at the end.
    double last = 0.2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].value, last);
        if (i + 1 < shown.size()) {
            EXPECT_GE(shown[i].value - last, step);
        }
        last = shown[i].value;
    }

    // A change smaller than a step wakes once, to rest on it.
    shown.clear();
    easing.easeTo(0.6 + step / 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 5000));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].atRest);
    EXPECT_EQ(shown[0].value, 0.6 + step / 4);
}

TEST(SunriseEasing, ANewTargetEasesOnFromWhereTheSkyIs)
{
    std::vector<Shown> shown;
    SunriseEasing easing(0.0, 1.0 / 512, [&](double value, bool atRest) { shown.push_back({value, atRest}); });
    easing.easeTo(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && shown.back().value > 0.3; }, 5000));
    const std::size_t turn = shown.size();
    const double reached = shown.back().value;
    easing.easeTo(0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.back().atRest; }, 5000));
    EXPECT_EQ(shown.back().value, 0.0);
    // No jump back to where the first easing began: on from about where it
    // was, falling all the way.
    ASSERT_GT(shown.size(), turn);
    EXPECT_GT(shown[turn].value, reached - 0.05);
    for (std::size_t i = turn + 1; i < shown.size(); ++i)
        EXPECT_LT(shown[i].value, shown[i - 1].value);
}

} // namespace
} // namespace quellora::ui
