/*
 * Clicks a stepper's two buttons and checks what reaches its callback, then how its label treats
 * markup. The owner tells the stepper its text and value through show(), and a click reports the
 * value wanted next, so show() has to come before the click.
 */
#include "ui/design/Stepper.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <optional>

namespace quellora::ui {
namespace {

struct StepperCase {
    const char* name;
    std::int64_t lowest, highest, step, shown;
    int direction;
    std::optional<std::int64_t> reported; // none: the step is refused
};

TEST(DOVStepper, StepsWithinItsRangeAndRefusesPastTheEnds)
{
    // A step that would overshoot is cut to the end of the range: 238 + 5 = 243 becomes 240, and
    // 50 - 1 = 49 becomes 30. Refusal is for a value already at that end.
    const StepperCase cases[] = {
        {"one up", 1, 30, 1, 5, +1, 6},
        {"one down", 1, 30, 1, 5, -1, 4},
        {"down at the bottom", 1, 30, 1, 1, -1, std::nullopt},
        {"up at the top", 1, 30, 1, 30, +1, std::nullopt},
        {"a step of five lands on the top", 5, 240, 5, 238, +1, 240},
        {"down to zero", 0, 10, 1, 1, -1, 0},
        {"a stored value above the range steps back into it", 1, 30, 1, 50, -1, 30},
    };
    for (const StepperCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::int64_t> reported;
        DOVStepper stepper(c.lowest, c.highest, c.step, 13, [&](std::int64_t value) { reported = value; });
        stepper.show(QStringLiteral("Snooze for %1 min").arg(c.shown), c.shown);
        StepButton* button = c.direction < 0 ? stepper.decrement() : stepper.increment();
        EXPECT_EQ(button->isEnabled(), c.reported.has_value());
        // Qt ignores click() on a disabled button, so a refused step leaves reported empty.
        button->click();
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(stepper.value(), c.shown) << "the owner shows the new value, not the stepper";
    }
}

TEST(DOVStepper, TheLabelIsPlainText)
{
    DOVStepper stepper(0, 10, 1, 12, {});
    stepper.show(QStringLiteral("<b>Max</b> 3"), 3);
    EXPECT_EQ(stepper.label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(stepper.label()->text(), QStringLiteral("<b>Max</b> 3"));
}

} // namespace
} // namespace quellora::ui
