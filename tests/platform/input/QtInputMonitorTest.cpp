/*
 * Checks which Qt events count as mission work or as presence, and how a monitor passes them to
 * its callback. The first test hands made-up events straight to countsAs and needs no window. The
 * second sends key clicks through a shown window with a nested widget, so that one input passes
 * several receivers, and follows a single counter until the connection is dropped.
 */
#include "platform/input/QtInputMonitor.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace quellora::platform {
namespace {

QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), button, held, Qt::NoModifier);
}

// Mission work is a press of the primary or secondary button, a primary drag,
// a key or a scroll; presence is any of those and also a move or any button.
TEST(QtInputMonitor, CountsMissionWorkAndPresenceAsTheEngineMeansThem)
{
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    // The angle delta of 120 is one notch of a common wheel, in eighths of a degree. The pixel
    // delta is null, so this scroll has to count by its angle alone.
    const QWheelEvent scroll(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
    const auto primary = mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    const auto secondary = mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    const auto middle = mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    // A move names no button of its own: just the held buttons tell this drag from the plain move
    // below.
    const auto drag = mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    const auto move = mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    const auto up = mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    const QEvent paint(QEvent::Paint);

    struct Case {
        const char* name;
        // A reference, so countsAs still sees the event's real class; the events above outlive the
        // table.
        const QEvent& event;
        bool work;
        bool presence;
    };
    for (const Case& c : {Case{"key", letter, true, true}, Case{"modifier", shift, false, false},
                          Case{"key release", release, false, false}, Case{"scroll", scroll, true, true},
                          Case{"primary press", primary, true, true}, Case{"secondary press", secondary, true, true},
                          Case{"middle press", middle, false, true}, Case{"primary drag", drag, true, true},
                          Case{"move", move, false, true}, Case{"release", up, false, false},
                          Case{"paint", paint, false, false}}) {
        EXPECT_EQ(countsAs(c.event, CountedInput::missionWork), c.work) << c.name;
        EXPECT_EQ(countsAs(c.event, CountedInput::anyActivity), c.presence) << c.name;
    }
}

// Each key reaches the callback once, however many widgets it passes; a
// dropped connection hears nothing more, and the key still reaches its widget.
TEST(QtInputMonitor, ReportsEachInputToOurWindowsOnceUntilDisconnected)
{
    QtInputMonitor monitor;
    int heard = 0;
    auto connection = monitor.addLocalMonitor(CountedInput::missionWork, [&heard] { ++heard; });
    ASSERT_TRUE(connection);
    EXPECT_FALSE(monitor.addGlobalMonitor(CountedInput::anyActivity, [] {}));

    QWidget outer;
    auto* inner = new QWidget(&outer);
    inner->setFocusPolicy(Qt::StrongFocus);
    outer.resize(200, 200);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
    inner->setFocus();
    // Sent to the window and not to inner, so Qt passes the key from the window to the focused
    // widget and, as a plain QWidget ignores it, on to outer. Counting each delivery would give
    // more than 1, and so would counting the release that ends the click.
    QTest::keyClick(outer.windowHandle(), Qt::Key_A);
    EXPECT_EQ(heard, 1);
    QTest::keyClick(outer.windowHandle(), Qt::Key_Shift);
    EXPECT_EQ(heard, 1);

    // The monitor itself stays alive, so the count resting at 1 is due to the dropped connection.
    connection->reset();
    QTest::keyClick(outer.windowHandle(), Qt::Key_B);
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace quellora::platform
