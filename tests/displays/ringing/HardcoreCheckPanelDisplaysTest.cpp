// The wake-up check panel on two displays of different sizes: the display it
// is asked to use, and the fractions it remembers of the display it was
// dragged to, applied to the display of the next placement.
#include "core/engine/RingingSession.h"
#include "core/ports/OtherWindowList.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/TempDir.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quellora::testing {
namespace {

struct HardcorePanelOnTwoDisplays : ::testing::Test {
    VirtualTime time{utc("2026-12-16T06:40:00Z")};
    TempDir folder;
    FakeEffectSounds sounds;
    NoOtherWindowList others;
    ui::HardcorePositionMemory memory{QString::fromStdString(folder / "UserDefaults.ini")};
    ui::HardcoreCheckPanel panel{{.sounds = sounds,
                                  .clock = time,
                                  .timers = time,
                                  .otherWindows = others,
                                  .memory = memory,
                                  .processId = 4242}};

    std::shared_ptr<RingingSession> session()
    {
        return std::make_shared<RingingSession>(
            alarmAt(6, 30), 1, RingingSession::Phase::hardcoreCheck, std::vector<MissionType>{MissionType::tap}, false,
            RingingSession::Trigger::scheduled, sounds, std::make_shared<testing::FakeRingingActions>());
    }
    static QScreen* right() { return QGuiApplication::screens().at(1); }
};

TEST_F(HardcorePanelOnTwoDisplays, ChosenDisplayAndCaptureFrame)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    panel.setScreen(right());
    panel.show(session());
    const QRect frame = panel.window()->geometry();
    EXPECT_EQ(frame.x() + 160, 1920 + 640);
    EXPECT_EQ(frame.y() + 108, 120 + 1024 - 20 + 24);
    const auto capture = panel.frameForCapture();
    ASSERT_TRUE(capture);
    EXPECT_EQ(*capture, QRectF(frame)) << "the primary display's top-left is the origin";
}

TEST_F(HardcorePanelOnTwoDisplays, FractionsOfTheDisplayDraggedToApplyToTheNextPlacementsDisplay)
{
    panel.show(session());
    EXPECT_LT(panel.window()->geometry().right(), 1920) << "the primary display by default";
    // Dragged so its centre is a quarter across and half up the right display.
    panel.window()->move(1920 + 320 - 160, 120 + 512 - 54);
    QApplication::processEvents();
    const auto stored = memory.read();
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->fx, 0.25);
    EXPECT_DOUBLE_EQ(stored->fy, 0.5);

    panel.dismiss();
    panel.show(session());
    EXPECT_EQ(panel.window()->geometry().topLeft(), QPoint(480 - 160, 540 - 54));
}

} // namespace
} // namespace quellora::testing
