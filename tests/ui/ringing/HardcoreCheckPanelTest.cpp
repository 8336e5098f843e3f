// The wake-up check panel offscreen: one window per session, its place and
// remembered position, the bars it avoids and the finish that fades it out.
#include "core/ports/OtherWindowList.h"
#include "support/Calendars.h"
#include "support/TempDir.h"
#include "support/VirtualTime.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcoreHud.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "RingViewSupport.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>

namespace quellora::ui::uitest {
namespace {

using quellora::testing::VirtualTime;
using quellora::testing::utc;
using Phase = RingingSession::Phase;

// Hands the panel whatever list the test has set. Until a test sets one, the answer is an empty
// optional, which is different from a list with no windows in it. The list is returned by value,
// so a test can swap it between two shows.
class FakeOtherWindows final : public OtherWindowList {
public:
    std::optional<std::vector<HardcorePlacement::OtherWindow>> list;
    std::optional<std::vector<HardcorePlacement::OtherWindow>> windows() const override { return list; }
};

// Given to the panel as its own process id, so a test can offer a bar that belongs to the panel's
// program and one that doesn't.
constexpr std::int64_t ownPid = 4242;

// Member order matters: `memory` needs the path from `folder`, and `panel` is built from the
// clock, the window list, the memory and the sounds of `first`. Being last, `panel` is also
// destroyed first, while everything it was given still exists.
struct HardcoreCheckPanelTest : ::testing::Test {
    VirtualTime time{utc("2026-12-16T06:40:00Z")};
    quellora::testing::TempDir folder;
    FakeOtherWindows others;
    // The file lies in the test's own temporary folder, so a position stored by one test can't
    // reach another test or the user's settings.
    HardcorePositionMemory memory{QString::fromStdString(folder / "UserDefaults.ini")};
    SessionFixture first{Phase::hardcoreCheck};
    SessionFixture second{Phase::hardcoreCheck};
    std::vector<QWidget*> keptOnEveryDesktop;
    // The panel gets the sounds of `first` and keeps them when it shows `second`, so sounds are
    // checked on `first`.
    HardcoreCheckPanel panel{{.sounds = first.sounds,
                              .clock = time,
                              .timers = time,
                              .otherWindows = others,
                              .memory = memory,
                              .processId = ownPid,
                              .keepOnEveryDesktop = [this](QWidget& window) {
                                  keptOnEveryDesktop.push_back(&window);
                              }}};

    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // QRect::center() rounds down for even sizes: a window 320 wide starting at 0 spans 0 to 319
    // and reports 159. Adding 1 gives the true middle, 160, and likewise 54 for the height of 108.
    QPoint centre() const { return panel.window()->geometry().center() + QPoint(1, 1); }
    void storeRaw(const QVariant& value)
    {
        // Writes past `HardcorePositionMemory`, so values its own `write` would not take can be
        // put in the file. The temporary QSettings is destroyed at the end of the statement, which
        // flushes the value to disk.
        QSettings(memory.filePath(), QSettings::IniFormat).setValue(HardcorePositionMemory::key, value);
    }
};

TEST_F(HardcoreCheckPanelTest, WindowFloatsWithoutTakingFocusAndSitsAboveTheBottom)
{
    panel.show(first.session);
    QWidget* window = panel.window();
    ASSERT_NE(window, nullptr);
    const auto flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(320, 108));
    // A fixed size: what a tiling compositor floats rather than tiles.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->minimumSize(), QSize(320, 108));
    EXPECT_EQ(window->windowHandle()->maximumSize(), QSize(320, 108));
    // The hook has to be called exactly once, with this window.
    EXPECT_EQ(keptOnEveryDesktop, std::vector<QWidget*>{window});
    EXPECT_EQ(centre().x(), screen().center().x() + 1);
    // The window reaches 24 below the visible body. With a screen ending at 800, the body ends at
    // 780 and the window at 804, so the window itself hangs 4 over the edge.
    EXPECT_EQ(window->geometry().bottom() + 1, screen().bottom() + 1 - 20 + 24) << "the body 20 above the bottom";
    const auto frame = panel.frameForCapture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, QRectF(window->geometry()));
    EXPECT_FALSE(memory.read()) << "the placement is not stored";
}

TEST_F(HardcoreCheckPanelTest, SameSessionKeepsThePanelAnotherReplacesIt)
{
    panel.show(first.session);
    QWidget* window = panel.window();
    // A plain move, with no mouse involved, is enough to store a position.
    window->move(40, 50);
    const auto stored = memory.read();
    ASSERT_TRUE(stored);
    panel.show(first.session);
    EXPECT_EQ(panel.window(), window) << "no new panel";
    EXPECT_EQ(window->pos(), QPoint(40, 50)) << "no new placement";

    panel.show(second.session);
    ASSERT_NE(panel.window(), nullptr);
    EXPECT_NE(panel.window(), window);
    EXPECT_EQ(panel.session(), second.session);
    // The position is stored as fractions of the screen, so this also shows that the way back to
    // pixels lands on exactly the same point.
    EXPECT_EQ(panel.window()->pos(), QPoint(40, 50)) << "the remembered place";
    // The raw pointer to the replaced window may still be used here because dismissed windows are
    // deleted later and no event loop has run since.
    EXPECT_FALSE(window->isVisible());
    // The old panel's moves are no longer observed.
    memory.write({0.9, 0.9});
    // The 0.9 written just before is a marker. If this move were still recorded, `fx` would become
    // the fraction for a centre at x 460.
    window->move(300, 300);
    EXPECT_DOUBLE_EQ(memory.read()->fx, 0.9);

    panel.dismiss();
    EXPECT_EQ(panel.window(), nullptr);
    EXPECT_EQ(panel.session(), nullptr);
    // A second dismissal with nothing shown has to be harmless.
    panel.dismiss();
}

// A window manager's close or a compositor's kill would leave the check
// running unseen: the panel refuses it and comes back when minimized, until
// the check itself ends.
TEST_F(HardcoreCheckPanelTest, ThePanelRefusesACloseAndComesBackFromMinimizedWhileTheCheckRuns)
{
    panel.show(first.session);
    // A QPointer turns null when the window is deleted, so the checks below can tell a hidden
    // window from a deleted one.
    QPointer<QWidget> window = panel.window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    // Coming back from minimized needs the event loop, hence the wait. The pointer is tested first
    // because events run during the wait could delete the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window && !window->isMinimized() && window->isVisible(); }, 10000));
    EXPECT_EQ(panel.window(), window);

    panel.dismiss();
    ASSERT_TRUE(window) << "deleted later";
    EXPECT_FALSE(window->isVisible());
    // The refusal ends with the dismissal: the same window that rejected close() above now accepts
    // it.
    EXPECT_TRUE(window->close()) << "a panel already dismissed";
}

TEST_F(HardcoreCheckPanelTest, DraggingAnywhereMovesThePanelAndRemembersWhereItWasLeft)
{
    panel.show(first.session);
    QWidget* window = panel.window();
    const QPoint before = window->pos();
    // The HUD lets presses through to the window: a press on the orb drags too.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 50));
    // The target is outside the window, at -60, -10; what counts is the distance from the press,
    // 100 left and 60 up.
    QTest::mouseMove(window, QPoint(40 - 100, 50 - 60));
    // The release repeats the move's local point although the window has shifted meanwhile. The
    // expected offset is still 100 and 60, so the release must not move the panel again.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40 - 100, 50 - 60));
    EXPECT_EQ(window->pos(), before - QPoint(100, 60));
    const auto stored = memory.read();
    ASSERT_TRUE(stored);
    // `fx` is the window's centre as a share of the screen width, with 160 being half of 320.
    EXPECT_NEAR(stored->fx, (window->geometry().x() + 160.0 - screen().x()) / screen().width(), 1e-9);
    // `fy` is measured upwards from the bottom edge, again to the centre. On a screen 800 high
    // starting at 0, a window at y 346 has its centre at 400 and gives 0.5.
    EXPECT_NEAR(stored->fy, (screen().y() + screen().height() - window->geometry().y() - 54.0) / screen().height(),
                1e-9);

    // The next panel comes back there.
    panel.dismiss();
    panel.show(second.session);
    EXPECT_EQ(panel.window()->pos(), before - QPoint(100, 60));
}

TEST_F(HardcoreCheckPanelTest, RememberedPositionIsReadOnEveryPlacementAndMalformedOnesAreIgnored)
{
    // A height of 0 asks for a centre on the bottom edge itself. The clamp lifts it by 38, which
    // puts the window's end 16 below the edge and the body's end 8 above it.
    storeRaw(QStringList{QStringLiteral("0.5"), QStringLiteral("0")});
    panel.show(first.session);
    EXPECT_EQ(centre().x(), screen().center().x() + 1);
    EXPECT_EQ(centre().y(), screen().bottom() + 1 - 38) << "clamped 38 above the bottom";
    panel.dismiss();

    // Measures the default once, with the key removed first so that the value stored above can't
    // influence it. Showing the panel stores nothing, so the file stays without a position
    // afterwards.
    const QRect byDefault = [&] {
        QSettings(memory.filePath(), QSettings::IniFormat).remove(HardcorePositionMemory::key);
        panel.show(first.session);
        const QRect geometry = panel.window()->geometry();
        panel.dismiss();
        return geometry;
    }();
    // "nan" and "inf" parse as valid doubles, so a successful conversion is not enough and the
    // values must be finite too. The others cover a wrong count, a single string instead of a
    // list, and a word.
    const QVariant malformed[] = {
        QStringList{QStringLiteral("nan"), QStringLiteral("0.5")},
        QStringList{QStringLiteral("0.5"), QStringLiteral("inf")},
        QStringList{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3")},
        QStringLiteral("0.1"),
        QStringList{QStringLiteral("left"), QStringLiteral("0.2")},
    };
    for (const auto& value : malformed) {
        storeRaw(value);
        // Each value needs a fresh panel, because showing a session whose panel is already up does
        // not place it again.
        panel.show(second.session);
        EXPECT_EQ(panel.window()->geometry(), byDefault) << value.toStringList().join(',').toStdString();
        panel.dismiss();
    }
}

TEST_F(HardcoreCheckPanelTest, BottomBarsOfOtherProgramsRaiseTheDefault)
{
    const QRect full = QGuiApplication::primaryScreen()->geometry();
    // A strip 40 high along the bottom of the full screen; the pid alone decides whether the panel
    // counts it as someone else's.
    auto bar = [&](std::int64_t pid) {
        return HardcorePlacement::OtherWindow{
            pid, true, {0, static_cast<double>(full.bottom() + 1 - 40), static_cast<double>(full.width()), 40}};
    };
    others.list = std::vector{bar(ownPid)};
    panel.show(first.session);
    const int unraised = panel.window()->geometry().bottom();
    panel.dismiss();
    others.list = std::vector{bar(77)};
    panel.show(first.session);
    // With a screen ending at 800 the bar starts at 760, so the body ends at 740 and the window at
    // 764.
    EXPECT_EQ(panel.window()->geometry().bottom() + 1 - 24, full.bottom() + 1 - 40 - 20);
    // The own bar left the window ending at 804, and 804 less 764 is 40. This equality relies on
    // the available area ending where the full screen does.
    EXPECT_EQ(unraised - panel.window()->geometry().bottom(), 40);
}

TEST_F(HardcoreCheckPanelTest, FinishShowsDoneThenFadesAndDismisses)
{
    panel.finish();
    EXPECT_EQ(panel.window(), nullptr) << "nothing shown: nothing to finish";

    panel.show(first.session);
    QWidget* window = panel.window();
    // The engine marks the check done, then lets the panel finish.
    first.session->setHardcoreProgress(1.0);
    first.session->setHardcoreCompleted(true);
    panel.finish();
    EXPECT_EQ(panel.window(), window) << "the done check stays a moment";
    // At 1.9 seconds the fade has begun but the window is still there; 300 ms later it is gone.
    // Both steps run on virtual time, so no real waiting is involved.
    time.advance(Millis(1900));
    EXPECT_EQ(panel.window(), window);
    EXPECT_LT(window->windowOpacity(), 1.0);
    time.advance(Millis(300));
    EXPECT_EQ(panel.window(), nullptr);
    EXPECT_EQ(panel.session(), nullptr);
}

TEST_F(HardcoreCheckPanelTest, ADismissedHudPlaysNothingMore)
{
    panel.show(first.session);
    panel.dismiss();
    // 10 seconds lies within the warning range, so a HUD that still listened to the session would
    // play its sound here.
    first.session->setHardcoreIdleRemainingSeconds(10);
    QApplication::processEvents();
    EXPECT_TRUE(first.sounds.played.empty());
}

TEST_F(HardcoreCheckPanelTest, AnEarlierFinishNeverTouchesTheNextPanel)
{
    panel.show(first.session);
    panel.finish();
    // Stops in the middle of the fade, when the finish still has steps to run. Replacing the panel
    // at this moment is what could let a leftover step hit the new one.
    time.advance(Millis(2000));
    panel.show(second.session);
    QWidget* replacement = panel.window();
    time.advance(Millis(5000));
    EXPECT_EQ(panel.window(), replacement);
    // A full opacity shows that the old fade did not carry on with the new window.
    EXPECT_EQ(replacement->windowOpacity(), 1.0);
    EXPECT_FALSE(second.session->hardcoreCompleted());
}

} // namespace
} // namespace quellora::ui::uitest
