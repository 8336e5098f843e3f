/*
 * Plays the evolution scene on virtual time and counts how often it reports its end. Whether the
 * scene runs out, is clicked away or loses its view early, the report must come exactly once. The
 * fixture's show() sets the time, builds and shows the view, then lets Qt's events and the pending
 * calls run; a test moves on from there with advance(). A fake player records each request for the
 * jingle.
 */
#include "ui/companion/EvolutionSequenceView.h"

#include "support/VirtualTime.h"
#include "support/fakes/FakeEvolutionJinglePlayer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace quellora::ui {
namespace {

using quellora::testing::FakeEvolutionJinglePlayer;
using quellora::testing::VirtualTime;

// The scene's start is the same in all tests; show() moves the current time around it.
const TimePoint start{Millis(1'800'000'000'000)};

struct EvolutionSequenceFixture : ::testing::Test {
    // Shows a scene that began `ago` before now (negative: still ahead).
    std::unique_ptr<EvolutionSequenceView> show(Millis ago, bool playsSound = true)
    {
        // With -600 the time is 600 ms before the start, so elapsed() gives -0.6.
        time.jumpTo(start + ago);
        // One virtual time fills both of the first two services, so they cannot drift apart.
        auto view = std::make_unique<EvolutionSequenceView>(
            EvolutionSequenceView::Scene{2, 3, start, playsSound, [this] { ++finishes; }},
            EvolutionSequenceView::Services{time, time, &jingle});
        view->resize(720, 450);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        QApplication::processEvents();
        // Runs what the view left pending while it was shown, before the test looks at it.
        time.runPending();
        return view;
    }

    void click(QWidget& view)
    {
        // The middle of the 720 × 450 view.
        const QPointF at(360, 225);
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        // In a release the button is named as the cause but is no longer among those held down.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }

    VirtualTime time{start};
    FakeEvolutionJinglePlayer jingle;
    int finishes = 0;
};

} // namespace

TEST_F(EvolutionSequenceFixture, EndsOnceAfterElevenAndAHalfSeconds)
{
    auto view = show(Millis(-600));
    EXPECT_DOUBLE_EQ(view->elapsed(), -0.6);
    time.advance(Millis(600 + 11'499));
    EXPECT_EQ(finishes, 0);
    time.advance(Millis(1));
    EXPECT_EQ(finishes, 1);
    time.advance(Millis(5'000));
    click(*view);
    EXPECT_EQ(finishes, 1);
    view.reset();
    time.runPending();
    EXPECT_EQ(finishes, 1);
}

// Clicks at 9.0 s and at exactly 9.4 s are ignored, so the limit itself is excluded; the one at
// 9.5 s ends the scene.
TEST_F(EvolutionSequenceFixture, AClickEndsItOnlyOnceContinueShows)
{
    auto view = show(Millis(0));
    time.advance(Millis(9'000));
    click(*view);
    EXPECT_EQ(finishes, 0);
    time.advance(Millis(400));
    click(*view); // exactly 9.4 s: not yet
    EXPECT_EQ(finishes, 0);
    time.advance(Millis(100));
    click(*view);
    EXPECT_EQ(finishes, 1);
    time.advance(Millis(3'000)); // past the scene's end
    EXPECT_EQ(finishes, 1);
}

TEST_F(EvolutionSequenceFixture, AStartLongPastEndsAtOnce)
{
    auto view = show(Millis(20'000));
    // Advancing by nothing runs what is already due, so the end needs no further time to pass.
    time.advance(Millis(0));
    EXPECT_EQ(finishes, 1);
}

TEST_F(EvolutionSequenceFixture, RemovedEarlyStillReportsTheEndOnce)
{
    auto view = show(Millis(2'000));
    view.reset();
    EXPECT_EQ(finishes, 0); // never from inside the teardown
    // The report runs after the view is gone, so it must not depend on the view.
    time.runPending();
    EXPECT_EQ(finishes, 1);
    time.advance(Millis(20'000));
    EXPECT_EQ(finishes, 1);
}

TEST_F(EvolutionSequenceFixture, OnlyASoundedViewStartsTheJingleAtTheSharedStart)
{
    auto silent = show(Millis(-600), false);
    EXPECT_TRUE(jingle.plays.empty());
    auto sounded = show(Millis(-600), true);
    ASSERT_EQ(jingle.plays.size(), 1u);
    // Asked 600 ms early, the player is given the scene's start, not the moment of the request.
    EXPECT_EQ(jingle.plays.front(), start);
    // Shown again (another display, a hide and show): the jingle is not asked twice.
    sounded->hide();
    sounded->show();
    QApplication::processEvents();
    EXPECT_EQ(jingle.plays.size(), 1u);
}

// The fixture's time already stands at the start, so advancing 11,500 ms lands exactly on the end.
TEST_F(EvolutionSequenceFixture, FactoryMakesTheViewTheRingScreenHosts)
{
    const auto factory = EvolutionSequenceView::factory({time, time, &jingle});
    // The factory returns a plain pointer, and the caller takes ownership.
    std::unique_ptr<QWidget> widget(factory(1, 2, start, true, [this] { ++finishes; }));
    ASSERT_NE(dynamic_cast<EvolutionSequenceView*>(widget.get()), nullptr);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    QApplication::processEvents();
    EXPECT_EQ(jingle.plays.size(), 1u);
    time.advance(Millis(11'500));
    EXPECT_EQ(finishes, 1);
}

} // namespace quellora::ui
