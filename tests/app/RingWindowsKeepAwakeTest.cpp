#include "app/RingWindowsKeepAwake.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <optional>
#include <vector>

namespace quellora::testing {
namespace {

using app::RingWindowsKeepAwake;

const std::string missingLine = "Dovrel: neither the desktop nor the compositor offers an idle inhibit";

struct KeepAwakeFixture {
    explicit KeepAwakeFixture(bool offered)
        : keepAwake({.holdOn = [this](const std::vector<QWindow*>& windows) { held = windows; },
                     .isOffered = [offered] { return offered; }},
                    [this] { return sessionMissing; })
    {
    }

    std::optional<std::vector<QWindow*>> held;
    bool sessionMissing = false;
    RingWindowsKeepAwake keepAwake;
};

// The inhibitor is held on exactly the windows up, only while the ring holds
// the display awake, and goes with the windows or the hold.
TEST(RingWindowsKeepAwake, TheWindowsUpHoldTheInhibitorOnlyWhileTheRingKeepsTheDisplayAwake)
{
    QWindow first;
    QWindow second;
    const std::vector<QWindow*> both{&first, &second};
    const std::vector<QWindow*> none;
    KeepAwakeFixture fixture(true);

    fixture.keepAwake.windowsUp(both);
    EXPECT_EQ(fixture.held, none) << "the setting is off: no hold";
    fixture.keepAwake.setWanted(true);
    EXPECT_EQ(fixture.held, both);
    fixture.keepAwake.windowsUp({&second});
    EXPECT_EQ(fixture.held, std::vector<QWindow*>{&second}) << "a window rebuilt or gone";
    fixture.keepAwake.windowsUp({});
    EXPECT_EQ(fixture.held, none);
    fixture.keepAwake.windowsUp(both);
    fixture.keepAwake.setWanted(false);
    EXPECT_EQ(fixture.held, none);
}

// One line, and only where neither the compositor's inhibitor nor the
// session's inhibit is to be had; the session's answer may come at a later tick.
TEST(RingWindowsKeepAwake, OneLineSaysSoWhereNeitherInhibitExists)
{
    QWindow window;
    struct Case {
        bool offered;
        bool sessionMissing;
        std::size_t lines;
    };
    for (const Case& c : {Case{true, true, 0}, Case{false, false, 0}, Case{false, true, 1}}) {
        LogCapture log;
        KeepAwakeFixture fixture(c.offered);
        fixture.keepAwake.setWanted(true);
        fixture.keepAwake.windowsUp({&window});
        fixture.sessionMissing = c.sessionMissing;
        for (int tick = 0; tick < 3; ++tick)
            fixture.keepAwake.windowsUp({&window});
        fixture.keepAwake.setWanted(false);
        fixture.keepAwake.setWanted(true);
        EXPECT_EQ(log.count(missingLine), c.lines) << c.offered << c.sessionMissing;
    }
}

} // namespace
} // namespace quellora::testing
